#pragma once
// What companion-service does with its command line: serve, or run one operator's command and
// end. Texts for the operator go to `out`, complaints to `err`; a password it needs is read from
// `in`, never from the command line, where other users of the machine could read it.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "service/Database.hpp"
#include "service/ServiceOptions.hpp"

namespace service {

class ServiceProgram {
public:
    // The process's exit status: 0 done, 1 failed, 2 a malformed command line.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
    static int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

private:
    static int command(const ServiceOptions& options, std::istream& in, std::ostream& out, std::ostream& err);
    static int addGuardian(const ServiceOptions& options, Database& database, std::istream& in, std::ostream& out,
                           std::ostream& err);
    // Until SIGTERM or SIGINT; SIGHUP reloads the content.
    static int serve(const ServiceOptions& options);
};

}  // namespace service
