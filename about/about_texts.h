// The about screen's fixed texts. English here; each piece that the language table translates
// goes through it when the text is put together.
#pragma once

#include <string>
#include <string_view>

namespace about {

// The shown web text and the address that a click on the about screen opens.
inline constexpr std::string_view kWebText = "www.merrowind.example";
inline constexpr std::string_view kWebAddress = "http://www.merrowind.example/";

// The year never goes below the first year of the product.
inline constexpr int kFirstYear = 2004;

// "Copyright © <year> <maker>   All rights reserved."
std::string YearLine(int currentYear);
// The tooltip of the about window.
std::string HintText();
// "About " followed by the product name.
std::string CaptionText(std::string_view productName);
// The lines drawn over the picture, top to bottom.
struct AboutLines {
  std::string version;
  std::string year;
  std::string web;
};
AboutLines TextLines(std::string_view version, const std::string& yearLine);

// The current year of the local system date.
int CurrentYear();

}  // namespace about
