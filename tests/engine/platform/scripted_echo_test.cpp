// Scripted replies that echo the message they answer: only plain texts are put in, so an
// echo never breaks the reply's quoting.
#include <gtest/gtest.h>

#include "engine/platform/scripted_host.h"

namespace {

TEST(ScriptedEcho, PlaceholdersTakePlainTextsOnly) {
  using engine::ScriptedHost;
  const char* pay = R"({"Price":5,"ProductId":"Coin5","Note":"a\"b","Count":3})";
  struct Case {
    const char* reply;
    const char* message;
    const char* want;
  } cases[] = {
      {R"({"productId":"{{ProductId}}"})", pay, R"({"productId":"Coin5"})"},
      {"n={{Count}} p={{Price}}", pay, "n=3 p=5"},
      {"{{Note}}", pay, "{{Note}}"},                   // a quote would break the reply: left as written
      {"{{Missing}}", pay, "{{Missing}}"},
      {"url/{{message}}", "1.0.1", "url/1.0.1"},
      {"url/{{message}}", "a b", "url/{{message}}"},
      {"{{message}}{{message}}", "x", "xx"},
      {"no placeholder {", pay, "no placeholder {"},
      {"open {{ProductId", pay, "open {{ProductId"},
      {"{{ProductId}}", "not json", "{{ProductId}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptedHost::Echoed(c.reply, c.message), c.want) << c.reply;
}

}  // namespace
