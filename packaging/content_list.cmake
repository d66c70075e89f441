# Writes content.list into an installed content folder: one line per file, its size and its path
# inside the folder, which the game checks at start-up to name a file lost or cut short.
# Run by the install with escape_content_dir set. Build (packaging).
file(GLOB_RECURSE escape_content_files LIST_DIRECTORIES false RELATIVE ${escape_content_dir} ${escape_content_dir}/*)
list(REMOVE_ITEM escape_content_files content.list)
list(SORT escape_content_files)
set(escape_content_lines "")
foreach(file IN LISTS escape_content_files)
  file(SIZE ${escape_content_dir}/${file} size)
  string(APPEND escape_content_lines "${size} ${file}\n")
endforeach()
file(WRITE ${escape_content_dir}/content.list "${escape_content_lines}")
