// Icon 128: the program's window icon, drawn rather than shipped as a file.
#pragma once

#include <QIcon>

namespace tallyroll {

// A lottery ball with the number 6, at the sizes window managers ask for.
QIcon AppIcon();

}  // namespace tallyroll
