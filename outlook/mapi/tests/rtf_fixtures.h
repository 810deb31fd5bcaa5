// Rich-text documents shaped like those mail programs write, for codec and
// synchronisation tests.
#pragma once

#include <string>

namespace selvane::mapi::testing {

// Returns a complete letter with font and colour tables, a generator group, bold and coloured
// runs, tab stops, a hex-escaped comma in 1,204, a hyperlink field, an accented letter and escaped
// braces. Its lines end in CR LF.
inline std::string wordProcessorRtf()
{
    // The text tests expect the field result to be kept and both the HYPERLINK instruction and the
    // generator group to be dropped.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fmodern\\fcharset0 Courier New;}}\r\n"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
           "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\f0\\fs20 Dear colleague,\\par\r\n"
           "\\par\r\n"
           "please find the quarterly figures below. The \\b totals\\b0  are \\cf1 provisional\\cf0 .\\par\r\n"
           "\\pard\\tx720\\tx1440 Region\\tab North\\tab 1\\'2c204\\par\r\n"
           "Region\\tab South\\tab 983\\par\r\n"
           "{\\field{\\*\\fldinst{HYPERLINK \"http://example.org/report\"}}{\\fldrslt{\\ul\\cf2 the report}}}\\f0\\fs20\\par\r\n"
           "Caf\\'e9 meeting moved to Thursday \\{room 4\\}.\\par\r\n"
           "Regards\\par\r\n"
           "}\r\n";
}

}  // namespace selvane::mapi::testing
