#include <gtest/gtest.h>

#include <string>

#include "tests/platform/TestWindows.h"

namespace qx::test {
namespace {

using namespace win;

using UrlCrackTest = PlatformTest;

struct TParts {
  bool ok = false;
  std::u16string scheme, host, user, password, path, extra;
  std::int32_t schemeId = 0;
  std::uint16_t port = 0;
};

TParts Crack(const char16_t* url, std::uint32_t flags = 0) {
  char16_t scheme[64], host[256], user[64], password[64], path[512], extra[512];
  UrlComponentsW c;
  c.lpszScheme = scheme;
  c.dwSchemeLength = 64;
  c.lpszHostName = host;
  c.dwHostNameLength = 256;
  c.lpszUserName = user;
  c.dwUserNameLength = 64;
  c.lpszPassword = password;
  c.dwPasswordLength = 64;
  c.lpszUrlPath = path;
  c.dwUrlPathLength = 512;
  c.lpszExtraInfo = extra;
  c.dwExtraInfoLength = 512;
  TParts parts;
  parts.ok = Platform().InternetCrackUrlW(url, 0, flags, &c);
  if (!parts.ok) return parts;
  parts.scheme.assign(scheme, c.dwSchemeLength);
  parts.host.assign(host, c.dwHostNameLength);
  parts.user.assign(user, c.dwUserNameLength);
  parts.password.assign(password, c.dwPasswordLength);
  parts.path.assign(path, c.dwUrlPathLength);
  parts.extra.assign(extra, c.dwExtraInfoLength);
  parts.schemeId = c.nScheme;
  parts.port = c.nPort;
  return parts;
}

TEST_F(UrlCrackTest, SplitsAFullUrl) {
  const TParts p = Crack(u"https://me:secret@www.example.com:8443/a/b.html?q=1#top");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.scheme, u"https");
  EXPECT_EQ(p.schemeId, INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(p.user, u"me");
  EXPECT_EQ(p.password, u"secret");
  EXPECT_EQ(p.host, u"www.example.com");
  EXPECT_EQ(p.port, 8443);
  EXPECT_EQ(p.path, u"/a/b.html");
  EXPECT_EQ(p.extra, u"?q=1#top");
}

TEST_F(UrlCrackTest, DefaultsAndShortForms) {
  TParts p = Crack(u"http://news.example.org");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.host, u"news.example.org");
  EXPECT_EQ(p.port, 80);
  EXPECT_EQ(p.path, u"");
  p = Crack(u"ftp://[::1]:2121/x");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.host, u"[::1]");
  EXPECT_EQ(p.port, 2121);
  p = Crack(u"about:blank");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.schemeId, INTERNET_SCHEME_UNKNOWN);
  EXPECT_EQ(p.host, u"");
  EXPECT_EQ(p.path, u"blank");
}

TEST_F(UrlCrackTest, DecodesEscapesOnRequest) {
  EXPECT_EQ(Crack(u"http://a%2Eb.com/x%20y").host, u"a%2Eb.com");
  const TParts p = Crack(u"http://a%2Eb.com/x%20y%zz", ICU_DECODE);
  EXPECT_EQ(p.host, u"a.b.com");
  EXPECT_EQ(p.path, u"/x y%zz");
}

TEST_F(UrlCrackTest, PointsIntoTheUrlWithoutBuffers) {
  const char16_t* url = u"http://host.example/path";
  UrlComponentsW c;
  c.dwHostNameLength = 1;
  c.dwUrlPathLength = 1;
  ASSERT_TRUE(P().InternetCrackUrlW(url, 0, 0, &c));
  EXPECT_EQ(c.lpszHostName, url + 7);
  EXPECT_EQ(c.dwHostNameLength, 12u);
  EXPECT_EQ(c.lpszUrlPath, url + 19);
  EXPECT_EQ(c.lpszScheme, nullptr);  // not asked for
}

TEST_F(UrlCrackTest, RefusesBadInput) {
  EXPECT_FALSE(Crack(u"no scheme here").ok);
  EXPECT_FALSE(Crack(u":nothing").ok);
  EXPECT_FALSE(Crack(u"http://host:99999/").ok);
  EXPECT_FALSE(Crack(u"http://host:8a/").ok);
  EXPECT_FALSE(Crack(u"http://[::1/").ok);
  UrlComponentsW c;
  EXPECT_FALSE(P().InternetCrackUrlW(nullptr, 0, 0, &c));
  EXPECT_FALSE(P().InternetCrackUrlW(u"http://a/", 0, 0, nullptr));
  c.dwStructSize = 4;
  EXPECT_FALSE(P().InternetCrackUrlW(u"http://a/", 0, 0, &c));
  // A buffer too small fails and tells the size needed.
  char16_t small[4];
  UrlComponentsW tight;
  tight.lpszHostName = small;
  tight.dwHostNameLength = 4;
  EXPECT_FALSE(P().InternetCrackUrlW(u"http://abcd/", 0, 0, &tight));
  EXPECT_EQ(tight.dwHostNameLength, 5u);
  // An explicit length cuts the URL.
  char16_t host[32];
  UrlComponentsW cut;
  cut.lpszHostName = host;
  cut.dwHostNameLength = 32;
  ASSERT_TRUE(P().InternetCrackUrlW(u"http://abc.def/ghi", 10, 0, &cut));
  EXPECT_EQ(std::u16string(host), u"abc");
}

}  // namespace
}  // namespace qx::test
