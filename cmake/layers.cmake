# The layers of src/, bottom to top: one entry a layer, its folders separated by spaces. A file
# may include headers of its own folder and of the layers below its own, never of its own layer's
# other folders or of a layer above. "dialogkit" is the dialog kit of platform/ (controls, dialog,
# pump), which only the screens and the front ends use. cmake/check_layers.cmake enforces it on
# every build; the libraries in CMakeLists.txt link in the same order.
set(tallyroll_layers
  "platform"
  "store files settings"
  "stats importer"
  "scoring"
  "session verify tickets retrieval update"
  "dialogkit"
  "res"
  "views mail cycle"
  "pages"
  "analyses"
  "batch"
  "app"
  "cli gui win32")
# The files of platform/ that make the dialog kit.
set(tallyroll_dialogkit_files controls dialog pump)
# The command line runs on the session: only the files of `script` may include the screens'
# folders.
set(tallyroll_screen_folders app batch pages views)
set(tallyroll_cli_dialog_files cmd_script script_runner scripted_prompter)
# The folders that may include the headers of a toolkit (Qt), of a system (POSIX, Win32) or of
# the libraries behind the network and the secrets; and those headers, as one expression.
set(tallyroll_system_header_units platform gui win32)
set(tallyroll_system_headers
  "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|windows\\.h|win[a-z0-9]*\\.h|ws2[a-z0-9]*\\.h|commctrl\\.h|commdlg\\.h|shellapi\\.h|shlobj\\.h|wincodec\\.h|bcrypt\\.h|curl/.*|libxml/.*|libsecret/.*|openssl/.*|glib.*|unistd\\.h|fcntl\\.h|dlfcn\\.h|pwd\\.h|dirent\\.h|poll\\.h|termios\\.h|iconv\\.h|sys/.*|netinet/.*|arpa/.*|net/.*)$")
