# SPDX-FileCopyrightText: 2026 The Xinghe developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the bundled data folder DATA with the book tool TOOL from the books of the manifest
# BOOKS/books.txt and their word lists in BOOKS, with the phonetics BOOKS/phonetic.tsv (already in
# the data folder's format), only when DATA does not exist yet (or afresh, replacing it, with
# FRESH=ON). A half-made folder is removed so the next build retries; the whole folder appears at
# once, by a rename.
if(FRESH)
  file(REMOVE_RECURSE "${DATA}")
elseif(EXISTS "${DATA}")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Books.cmake")
xinghe_read_books("${BOOKS}/books.txt" titles lists)
set(tmp "${DATA}.new")
file(REMOVE_RECURSE "${tmp}")
execute_process(COMMAND "${TOOL}" new "${tmp}" --edition "开源" RESULT_VARIABLE rc)
foreach(name list IN ZIP_LISTS titles lists)
  if(rc EQUAL 0)
    execute_process(COMMAND "${TOOL}" add "${tmp}" "${name}" "${BOOKS}/${list}" --unit-size 30 RESULT_VARIABLE rc)
  endif()
endforeach()
if(rc EQUAL 0)
  file(COPY_FILE "${BOOKS}/phonetic.tsv" "${tmp}/phonetic.tsv" RESULT rc)
endif()
if(NOT rc EQUAL 0)
  file(REMOVE_RECURSE "${tmp}")
  message(FATAL_ERROR "could not make the bundled data folder")
endif()
file(RENAME "${tmp}" "${DATA}")
