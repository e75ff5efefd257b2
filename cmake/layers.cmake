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
