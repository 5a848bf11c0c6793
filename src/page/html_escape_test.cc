#include "page/html_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace quantor {
namespace {

TEST(HtmlText, EscapesMarkupAndWritesEveryByteAsItsCharacter) {
  struct Case {
    std::string bytes;
    std::string html;
  };
  const Case cases[] = {
      {"", ""},
      {"UPDCUST", "UPDCUST"},
      {"</script><script>alert(1)</script>",
       "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"<!--", "&lt;!--"},
      {"-->", "--&gt;"},
      {"&amp;", "&amp;amp;"},
      {"a=\"b\" c='d'", "a=&quot;b&quot; c=&#39;d&#39;"},
      {"]]>", "]]&gt;"},
      // Latin-1 bytes as their characters in UTF-8: the lowest and highest
      // of the two-byte forms, and the controls of 128 to 159 as they are.
      {"\x80", "\xc2\x80"},
      {"\x9f", "\xc2\x9f"},
      {"\xa0", "\xc2\xa0"},
      {"NOFIL\xc9.INC", "NOFIL\xc3\x89.INC"},
      {"\xff", "\xc3\xbf"},
      // Controls an HTML page cannot hold as they are become visible.
      {std::string(1, '\0'), "\xe2\x90\x80"},
      {"\r", "\xe2\x90\x8d"},
      {"\f", "\xe2\x90\x8c"},
      {"\x1f", "\xe2\x90\x9f"},
      {"\x7f", "\xe2\x90\xa1"},
      {"a\tb\nc", "a\tb\nc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(html_text(c.bytes), c.html) << c.bytes;
  }
}

TEST(HtmlText, NoByteLeavesMarkupOrARawControl) {
  std::string every;
  for (int c = 0; c < 256; ++c)
    every += static_cast<char>(c);
  std::string html = html_text(every);
  for (char forbidden : {'<', '>', '"', '\'', '\r', '\0'}) {
    EXPECT_EQ(html.find(forbidden), std::string::npos) << static_cast<int>(forbidden);
  }
  // Every "&" begins one of the five references.
  for (std::size_t at = html.find('&'); at != std::string::npos; at = html.find('&', at + 1)) {
    std::string rest = html.substr(at, 6);
    EXPECT_TRUE(rest.rfind("&amp;", 0) == 0 || rest.rfind("&lt;", 0) == 0 ||
                rest.rfind("&gt;", 0) == 0 || rest.rfind("&quot;", 0) == 0 ||
                rest.rfind("&#39;", 0) == 0)
        << rest;
  }
}

}  // namespace
}  // namespace quantor
