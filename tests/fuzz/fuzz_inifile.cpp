// Config.ini as the program keeps it: a file of any bytes is read, one key is written and read
// back. A write that succeeds must read back as written and leave the other keys as they were.

#include "fuzzsupport.h"
#include "inifile.h"

using namespace Qt::StringLiterals;

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputReader input(data, size);
    const QString section = input.text();
    const QString key = input.text();
    const QString value = input.text();
    app::IniFile ini(fuzz::writeScratchFile(u"Config.ini"_s, input.rest()));

    // A key the program reads at every start, and one of its own sections.
    const QString otherSection = sameName(section, u"DBconn"_s) ? u"SysInfo"_s : u"DBconn"_s;
    const QString driverBefore = ini.readString(otherSection, u"driver"_s);
    ini.readInteger(section, key, -1);

    if (!ini.writeString(section, key, value))
        return 0;
    const QString written = ini.readString(section, key, u"(missing)"_s);
    if (written != value.trimmed())
        fuzz::fail(u"wrote \"%1\", read back \"%2\""_s.arg(value, written));
    if (ini.readString(otherSection, u"driver"_s) != driverBefore)
        fuzz::fail(u"writing one key changed another"_s);
    return 0;
}
