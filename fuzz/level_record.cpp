// The player's record of the levels reached: a file that is read writes again to a text that
// reads back the same; one that cannot be read is set aside whole and gives an empty record.

#include <string>

#include "FuzzSupport.hpp"
#include "game/core/LevelRecord.hpp"
#include "host/Files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::clearDataFolder();
    const std::string name = LevelRecord::FileName("0");
    fuzz::putDataFile(name, input);
    const LevelRecord record = LevelRecord::Load(fuzz::dataFiles(), "0");
    if (!fuzz::dataFiles().exists(name)) {
        fuzz::expect(record.tables.empty(), "a record set aside left levels behind", input);
        return 0;
    }
    fuzz::expect(LevelRecord::Parse(record.ToJson()).tables == record.tables,
                 "the record written again reads back otherwise", input);
    return 0;
}
