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
# so that the Linux and the Windows programs count columns alike, whatever their C library knows;
# and the tables of canonical normalization (veerbolt_normalization_tables, below).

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

# The tables of Unicode's canonical normalization, which tells two names apart only when they
# differ once composed (NFC: "Jörmungandr" with a composed ö and with o and a combining mark are
# one name), written to `output` for a file that declares `CodePointRange` as above and
#
#   struct CombiningClass { char32_t first, last; std::uint8_t value; };  // each nonzero class
#   struct Decomposition { char32_t from, first, second; };  // canonical; second 0 for one
#
# in order of code point:
#
#   kCombiningClasses          Canonical_Combining_Class, where it is not 0
#   kDecompositions            the canonical decomposition mappings, one or two code points each
#   kCompositionExclusions     Full_Composition_Exclusion: decompositions never composed again
#   kNotComposed, kMaybeComposed   NFC_Quick_Check No and Maybe
function(veerbolt_normalization_tables output)
    _veerbolt_unicode_file(UnicodeData.txt unicode_data)
    _veerbolt_unicode_file(DerivedNormalizationProps.txt normalization)

    file(STRINGS "${unicode_data}" classes REGEX "^[0-9A-F]+;[^;]*;[^;]*;[1-9][0-9]*;")
    file(STRINGS "${unicode_data}" mappings
         REGEX "^[0-9A-F]+;[^;]*;[^;]*;[^;]*;[^;]*;[0-9A-F][0-9A-F ]*;")
    file(STRINGS "${normalization}" exclusions REGEX "^[0-9A-F.]+ *; Full_Composition_Exclusion ")
    file(STRINGS "${normalization}" not_composed REGEX "^[0-9A-F.]+ *; NFC_QC; N ")
    file(STRINGS "${normalization}" maybe_composed REGEX "^[0-9A-F.]+ *; NFC_QC; M ")
    if(NOT classes OR NOT mappings OR NOT exclusions OR NOT not_composed OR NOT maybe_composed)
        message(FATAL_ERROR "${VEERBOLT_UNICODE_DATA_DIR}: a file of the Unicode Character "
                            "Database reads differently than expected")
    endif()

    # Runs of code points of one class, as one entry each.
    set(class_text "")
    set(run_first "")
    foreach(line IN LISTS classes)
        string(REGEX MATCH "^([0-9A-F]+);[^;]*;[^;]*;([0-9]+);" match "${line}")
        set(code "${CMAKE_MATCH_1}")
        set(value "${CMAKE_MATCH_2}")
        math(EXPR number "0x${code}")
        if(run_first STREQUAL "" OR NOT value EQUAL run_value OR NOT number EQUAL run_next)
            if(NOT run_first STREQUAL "")
                string(APPEND class_text "    {0x${run_first}, 0x${run_last}, ${run_value}},\n")
            endif()
            set(run_first "${code}")
            set(run_value "${value}")
        endif()
        set(run_last "${code}")
        math(EXPR run_next "${number} + 1")
    endforeach()
    string(APPEND class_text "    {0x${run_first}, 0x${run_last}, ${run_value}},\n")

    set(mapping_text "")
    foreach(line IN LISTS mappings)
        string(REGEX MATCH "^([0-9A-F]+);[^;]*;[^;]*;[^;]*;[^;]*;([0-9A-F]+)( ([0-9A-F]+))?;"
               match "${line}")
        set(second "${CMAKE_MATCH_4}")
        if(second STREQUAL "")
            set(second "0")
        endif()
        string(APPEND mapping_text "    {0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${second}},\n")
    endforeach()

    _veerbolt_unicode_ranges("${exclusions}" exclusion_ranges)
    _veerbolt_unicode_ranges("${not_composed}" not_composed_ranges)
    _veerbolt_unicode_ranges("${maybe_composed}" maybe_composed_ranges)

    set(text "// Made at build time by cmake/UnicodeTables.cmake from the Unicode Character Database.\n")
    string(APPEND text "inline constexpr CombiningClass kCombiningClasses[] = {\n${class_text}};\n")
    string(APPEND text "inline constexpr Decomposition kDecompositions[] = {\n${mapping_text}};\n")
    string(APPEND text "inline constexpr CodePointRange kCompositionExclusions[] = {\n${exclusion_ranges}};\n")
    string(APPEND text "inline constexpr CodePointRange kNotComposed[] = {\n${not_composed_ranges}};\n")
    string(APPEND text "inline constexpr CodePointRange kMaybeComposed[] = {\n${maybe_composed_ranges}};\n")
    file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
endfunction()
