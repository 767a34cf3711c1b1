// companion-service: the companion protocol's service, and its operator's commands.

#include <iostream>
#include <string>
#include <vector>

#include "service/ServiceProgram.hpp"

int main(int argc, char** argv) {
    return service::ServiceProgram::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
