// vthost: runs server pages that draw with components reached by late binding.
#include "host/CommandLine.h"
#include "host/HostProgram.h"
#include <exception>
#include <iostream>

// Maps failures to exit codes: a command line that does not parse gives ExitUsage with the usage
// text, and an exception gives ExitFailure with a message on the error stream, since one leaving
// main would call std::terminate.
int main(int argc, char** argv) {
    try {
        std::string problem;
        const auto line = vthost::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), problem);
        if (!line) {
            std::cerr << "vthost: " << problem << "\n" << vthost::UsageText;
            return vthost::ExitUsage;
        }
        return vthost::RunHost(*line, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "vthost: " << e.what() << "\n";
        return vthost::ExitFailure;
    } catch (...) {
        std::cerr << "vthost: unexpected failure\n";
        return vthost::ExitFailure;
    }
}
