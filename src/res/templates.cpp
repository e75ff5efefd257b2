/*
 * Maps a template number to the function that owns that template, so a new template needs a case
 * here to be found by number.
 */
#include "res/templates.h"

#include <stdexcept>
#include <string>

namespace tallyroll {

const DialogTemplate& FindDialogTemplate(int id) {
  switch (id) {
    case 100:
      return AboutTemplate();
    case 102:
      return MainTemplate();
    case 129:
      return SequencePageTemplate();
    case 130:
      return DeletionPageTemplate();
    case 134:
      return NumberInputTemplate();
    case 135:
      return MailSettingsTemplate();
    case 136:
      return CombinationPageTemplate();
    case 137:
      return ProgressTemplate();
    case 144:
      return BatchPageTemplate();
    default:
      break;
  }
  // Reached only through default: 139, a menu number, throws "no dialog template 139".
  throw std::out_of_range("no dialog template " + std::to_string(id));
}

}  // namespace tallyroll
