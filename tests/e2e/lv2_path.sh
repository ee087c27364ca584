# Sourced by the LV2 tests. private_lv2_path BUNDLE FOLDER [MORE]: LV2_PATH names FOLDER, which
# holds only a link to BUNDLE, then the folders MORE, so that hosts load this build's bundle
# and no installed one of the same plug-in.
private_lv2_path() {
  mkdir -p "$2"
  ln -s "$(realpath "$1")" "$2/$(basename "$1")"
  export LV2_PATH="$2${3:+:$3}"
}
