// The commands of vellumio-card. Each takes the arguments after its name, writes its results
// to out and its errors to err, and returns the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

using Arguments = std::vector<std::string>;

int RunMake(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunInspect(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunExtract(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunLang(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunNew(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunCheck(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunRender(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunWeb(const Arguments& arguments, std::ostream& out, std::ostream& err);
int RunDesigner(const Arguments& arguments, std::ostream& out, std::ostream& err);

// Prints "vellumio-card: " and the message to err; returns the failure status.
int Failure(std::ostream& err, const std::string& message);

bool WantsHelp(const Arguments& arguments);

}  // namespace tools
