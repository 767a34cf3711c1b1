#pragma once
// What companion-service does with its command line: serve, or run one operator's command and
// end. Texts for the operator go to `out`, complaints to `err`.

#include <ostream>
#include <string>
#include <vector>

#include "service/ServiceOptions.hpp"

namespace service {

class ServiceProgram {
public:
    // The process's exit status: 0 done, 1 failed, 2 a malformed command line.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

private:
    static int command(const ServiceOptions& options, std::ostream& out, std::ostream& err);
    // Until SIGTERM or SIGINT; SIGHUP reloads the content.
    static int serve(const ServiceOptions& options);
};

}  // namespace service
