// vellumio-icon FILE: writes the player's icon file (app/vellumio.ico is its output, kept in
// the repository so that the cross builds need no program of the build machine).
#include <cstdio>
#include <fstream>

#include "tools/executables/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vellumio-icon FILE.ico\n");
    return 2;
  }
  std::vector<tools::IconImage> images;
  for (int size : tools::kAppIconSizes) images.push_back(tools::DrawAppIcon(size));
  const std::string file = tools::WriteIcoFile(images);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "vellumio-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
