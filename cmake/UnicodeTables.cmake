# The Unicode properties the sandbox needs to show names in a terminal and a picture, read from
# the Unicode Character Database (Debian's unicode-data package puts it in /usr/share/unicode) and
# written as sorted tables of code point ranges, one per property:
#
#   kFormatCharacters       general category Cf, Zl or Zp: invisible, or a line or paragraph break
#   kDefaultIgnorables      Default_Ignorable_Code_Point: drawn as nothing where not understood
#   kCombiningMarks         general category Mn or Me: no column of their own
#   kConjoiningJamo         Hangul_Syllable_Type V or T: no column of their own after a leading jamo
#   kWideCharacters         East_Asian_Width W or F: two columns
#   kWhiteSpace             White_Space: a blank
#
# so that the Linux and the Windows programs count columns alike, whatever their C library knows.

set(VEERBOLT_UNICODE_DATA_DIR "/usr/share/unicode" CACHE PATH
    "The Unicode Character Database (UnicodeData.txt, EastAsianWidth.txt, ...)")

# Sets `out` to "{0xFIRST, 0xLAST}," for each line of `lines`, in order of code point: a line
# starts with a code point or a range of them (`0300..036F`), and not every file lists them in
# order.
function(_veerbolt_unicode_ranges lines out)
    set(ranges "")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^([0-9A-F]+)(\\.\\.([0-9A-F]+))?" range "${line}")
        set(first "${CMAKE_MATCH_1}")
        set(last "${CMAKE_MATCH_3}")
        if(last STREQUAL "")
            set(last "${first}")
        endif()
        string(LENGTH "${first}" digits)
        math(EXPR padding "6 - ${digits}")
        string(REPEAT "0" ${padding} zeros)
        list(APPEND ranges "${zeros}${first}:${last}") # six digits each sort as numbers
    endforeach()
    list(SORT ranges)
    set(text "")
    foreach(range IN LISTS ranges)
        string(REPLACE ":" ";" bounds "${range}")
        list(GET bounds 0 first)
        list(GET bounds 1 last)
        string(APPEND text "    {0x${first}, 0x${last}},\n")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(_veerbolt_unicode_file name out)
    set(path "${VEERBOLT_UNICODE_DATA_DIR}/${name}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${path} is missing: the sandbox needs the Unicode Character Database "
                            "(apt-get install unicode-data), or set VEERBOLT_UNICODE_DATA_DIR")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Writes the tables to `output`, a file to #include inside a namespace that declares
# `struct CodePointRange { char32_t first, last; };`.
function(veerbolt_unicode_tables output)
    _veerbolt_unicode_file(UnicodeData.txt unicode_data)
    _veerbolt_unicode_file(EastAsianWidth.txt east_asian_width)
    _veerbolt_unicode_file(DerivedCoreProperties.txt derived_core)
    _veerbolt_unicode_file(HangulSyllableType.txt hangul)
    _veerbolt_unicode_file(PropList.txt prop_list)

    file(STRINGS "${east_asian_width}" version_line LIMIT_COUNT 1)
    string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${version_line}")

    # UnicodeData.txt lists these categories one code point a line (its First/Last pairs are
    # letters only).
    file(STRINGS "${unicode_data}" format REGEX "^[0-9A-F]+;[^;]*;(Cf|Zl|Zp);")
    file(STRINGS "${unicode_data}" combining REGEX "^[0-9A-F]+;[^;]*;(Mn|Me);")
    file(STRINGS "${derived_core}" ignorable REGEX "^[0-9A-F.]+ *; Default_Ignorable_Code_Point ")
    file(STRINGS "${hangul}" jamo REGEX "^[0-9A-F.]+ *; [VT] ")
    file(STRINGS "${east_asian_width}" wide REGEX "^[0-9A-F.]+ *; *[WF][ #]")
    file(STRINGS "${prop_list}" white_space REGEX "^[0-9A-F.]+ *; White_Space ")
    if(NOT format OR NOT combining OR NOT ignorable OR NOT jamo OR NOT wide OR NOT white_space)
        message(FATAL_ERROR "${VEERBOLT_UNICODE_DATA_DIR}: a file of the Unicode Character "
                            "Database reads differently than expected")
    endif()

    _veerbolt_unicode_ranges("${format}" format_ranges)
    _veerbolt_unicode_ranges("${combining}" combining_ranges)
    _veerbolt_unicode_ranges("${ignorable}" ignorable_ranges)
    _veerbolt_unicode_ranges("${jamo}" jamo_ranges)
    _veerbolt_unicode_ranges("${wide}" wide_ranges)
    _veerbolt_unicode_ranges("${white_space}" white_space_ranges)

    set(text "// Made at build time by cmake/UnicodeTables.cmake from the Unicode Character Database ${version}.\n")
    string(APPEND text "inline constexpr const char* kUnicodeVersion = \"${version}\";\n")
    foreach(table IN ITEMS FormatCharacters:format DefaultIgnorables:ignorable
                           CombiningMarks:combining ConjoiningJamo:jamo WideCharacters:wide
                           WhiteSpace:white_space)
        string(REPLACE ":" ";" parts "${table}")
        list(GET parts 0 name)
        list(GET parts 1 ranges)
        string(APPEND text "inline constexpr CodePointRange k${name}[] = {\n${${ranges}_ranges}};\n")
    endforeach()
    file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
endfunction()
