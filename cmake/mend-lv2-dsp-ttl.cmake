# Run as `cmake -DTTL=<bundle>/dsp.ttl -P mend-lv2-dsp-ttl.cmake` after JUCE's LV2
# helper has written the file.
#
# JUCE 7.0.5 writes a discrete parameter's range in plain values but its scale points
# as normalised ones (i / (steps - 1)), while it maps a received value through the
# plain range. Every parameter with scale points is rewritten from its own declared
# range, so any choice the layout gains is covered. The wrapper also writes the
# maker's addresses as IRIs even when they are empty; `<>` would name the file itself.

cmake_minimum_required(VERSION 3.22)

if(NOT EXISTS "${TTL}")
    message(FATAL_ERROR "No LV2 description at '${TTL}'")
endif()
file(READ "${TTL}" ttl)

# The wrapper ends every statement with " .\n\n"; statements are rewritten one by one.
set(mended "")
set(rest "${ttl}")
while(NOT rest STREQUAL "")
    string(FIND "${rest}" " .\n\n" end)
    if(end EQUAL -1)
        set(statement "${rest}")
        set(rest "")
    else()
        math(EXPR cut "${end} + 4")
        string(SUBSTRING "${rest}" 0 ${cut} statement)
        string(SUBSTRING "${rest}" ${cut} -1 rest)
    endif()

    string(FIND "${statement}" "lv2:scalePoint" points)
    if(NOT points EQUAL -1)
        string(REGEX MATCH "^plug:[^\n]*" subject "${statement}")
        string(REGEX MATCH "lv2:minimum (-?[0-9]+)[ \t]" ignored "${statement}")
        set(minimum "${CMAKE_MATCH_1}")
        string(REGEX MATCH "lv2:maximum (-?[0-9]+)[ \t]" ignored "${statement}")
        set(maximum "${CMAKE_MATCH_1}")
        string(REGEX MATCHALL "rdf:value " values "${statement}")
        list(LENGTH values count)
        if(minimum STREQUAL "" OR maximum STREQUAL "")
            message(FATAL_ERROR "${subject} has scale points but no whole-number range")
        endif()
        math(EXPR span "${maximum} - ${minimum} + 1")
        if(NOT span EQUAL count)
            message(FATAL_ERROR "${subject} has ${count} scale points for ${span} whole values")
        endif()

        # The i-th point selects the i-th whole value of the range.
        set(head "")
        set(tail "${statement}")
        set(value ${minimum})
        string(FIND "${tail}" "rdf:value " at)
        while(NOT at EQUAL -1)
            math(EXPR after "${at} + 10")
            string(SUBSTRING "${tail}" 0 ${after} before)
            string(SUBSTRING "${tail}" ${after} -1 tail)
            string(REGEX MATCH "^[^ ;\n]+" old "${tail}")
            string(LENGTH "${old}" length)
            string(SUBSTRING "${tail}" ${length} -1 tail)
            string(APPEND head "${before}${value}")
            math(EXPR value "${value} + 1")
            string(FIND "${tail}" "rdf:value " at)
        endwhile()
        set(statement "${head}${tail}")
    endif()
    string(APPEND mended "${statement}")
endwhile()

string(REGEX REPLACE "\t+foaf:(homepage|mbox) <> ;\n" "" mended "${mended}")

if(NOT mended STREQUAL ttl)
    file(WRITE "${TTL}" "${mended}")
endif()
