// Two logs on one stream, as two services on one terminal or the service beside a command: each
// keeps its own lock, so only the way a line is written keeps the lines apart.

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service/ServiceLog.hpp"

namespace {

TEST(ServiceLog, LinesOfTwoWritersOnOneStreamNeverRunTogether) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::read(ends[0], chunk, sizeof chunk)) > 0) received.append(chunk, static_cast<std::size_t>(got));
    });

    constexpr int kLines = 2000;
    const std::string filler(120, 'x');
    std::vector<std::thread> writers;
    for (const char* name : {"api", "site"})
        writers.emplace_back([&, name] {
            service::ServiceLog log(service::ServiceLog::toDescriptor(ends[1]));
            for (int i = 0; i < kLines; ++i) log.write(std::string(name) + " " + std::to_string(i) + " " + filler);
        });
    for (auto& writer : writers) writer.join();
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);

    const std::regex whole("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ (api|site) \\d+ x{120}");
    std::istringstream lines(received);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_TRUE(std::regex_match(line, whole)) << "line " << count << ": " << line;
    EXPECT_EQ(count, 2 * kLines);
}

}  // namespace
