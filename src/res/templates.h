// The dialog templates, the main menu and the string table, as data both front ends read.
#pragma once

#include <string>

#include "platform/dialog_template.h"

namespace tallyroll {

// Dialog templates by identifier: 100 About, 102 main, 129 sequence page, 130 deletion page,
// 134 number input, 135 mail settings, 136 combination page, 137 progress, 144 batch page.
// Throws std::out_of_range for an unknown identifier.
const DialogTemplate& FindDialogTemplate(int id);

// Menu 139 of the main dialog.
const MenuTemplate& MainMenu();

// String table entries; empty for an unknown identifier.
std::string LoadResourceString(int id);
// What a control does, in a sentence for its tooltip; empty for controls without one.
const char* ControlToolTip(int template_id, int control_id);
// The key Alt takes to a control of a template (an edit: through the label before it), or 0.
char ControlMnemonic(int template_id, int control_id);

// One definition per template, each in its own file.
const DialogTemplate& AboutTemplate();            // 100
const DialogTemplate& MainTemplate();             // 102
const DialogTemplate& SequencePageTemplate();     // 129
const DialogTemplate& DeletionPageTemplate();     // 130
const DialogTemplate& NumberInputTemplate();      // 134
const DialogTemplate& MailSettingsTemplate();     // 135
const DialogTemplate& CombinationPageTemplate();  // 136
const DialogTemplate& ProgressTemplate();         // 137
const DialogTemplate& BatchPageTemplate();        // 144

}  // namespace tallyroll
