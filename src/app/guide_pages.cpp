/*
 * Maps a dialog's template number to the name of its guide page; unlisted numbers get the main
 * window's page.
 */
#include "app/guide_pages.h"

namespace tallyroll {
namespace {

constexpr int kMailSettingsTemplate = 135;
constexpr int kAboutTemplate = 100;

}  // namespace

const char* GuidePageOf(int template_id) {
  switch (template_id) {
    case kMailSettingsTemplate:
      return "mail";
    case kAboutTemplate:
      return "README";
    default:
      return "main-window";
  }
}

}  // namespace tallyroll
