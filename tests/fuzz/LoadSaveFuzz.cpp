// Loading then saving: the input's bytes are written to a file, loaded, and saved under another
// name; the saved file must hold exactly the input, and the loaded lines joined by the separator
// of the style found must be the input too.
#include "editor/buffer/VantorTextBuffer.h"
#include "editor/buffer/TabStop.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

std::string_view SeparatorFor(EolStyle style)
{
    switch (style) {
    case EOL_UNIX: return "\n";
    case EOL_MAC: return "\n\r";
    default: return "\r\n";
    }
}

// One folder for the whole process; its files are overwritten by every input.
const CTempDir& Folder()
{
    static const CTempDir dir;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    const std::string in = Folder() / "in.kas";
    const std::string out = Folder() / "out.kas";
    KX_FUZZ_CHECK(Folder().IsValid() && WriteFileBytes(in, bytes), "cannot write the input file");

    CVantorTextBuffer buf;
    KX_FUZZ_CHECK(buf.LoadFile(in.c_str()), "the load failed");
    KX_FUZZ_CHECK(buf.CheckInvariants().empty(), "after the load: " + buf.CheckInvariants());
    KX_FUZZ_CHECK(!buf.IsModified() && !buf.HasUndo() && !buf.HasRedo(), "a loaded buffer is fresh");

    const std::string_view sep = SeparatorFor(buf.GetEolStyle());
    std::string joined;
    int nWidest = 0;
    for (int i = 0; i < buf.LineCount(); ++i) {
        if (i > 0)
            joined += sep;
        joined += buf.LineText(i);
        nWidest = std::max(nWidest, ColumnOf(buf.LineChars(i), buf.LineLength(i), 4, buf.GetEncoding()));
    }
    KX_FUZZ_CHECK(joined == bytes, "the lines joined by " + ShowBytes(sep) + " are " + ShowBytes(joined) +
                                       ", the file " + ShowBytes(bytes));
    // The load measures its lines at the tab size it was given (4 unless set), in the cells of the
    // document's encoding; when it has a figure, that figure is the widest line.
    const int nMeasured = buf.LoadedWidestColumns(4);
    KX_FUZZ_CHECK(nMeasured == -1 || nMeasured == nWidest,
                  "the load measured " + std::to_string(nMeasured) + " columns, the widest line has " +
                      std::to_string(nWidest));

    KX_FUZZ_CHECK(buf.SaveFile(out.c_str()), "the save failed");
    const std::string saved = ReadFileBytes(out);
    KX_FUZZ_CHECK(saved == bytes, "saved " + ShowBytes(saved) + ", loaded " + ShowBytes(bytes));
    KX_FUZZ_CHECK(buf.CheckInvariants().empty(), "after the save: " + buf.CheckInvariants());
    return 0;
}
