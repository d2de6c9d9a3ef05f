/*
 * Checks the command-line parser against one fixed syntax: a required folder word, a required --ip
 * with a value, a --mode limited to three values, a bare --quiet flag and an -o with a value. A
 * table of argument lists checks either the positionals and options that parse returns, or the
 * exact usage error it writes to the error stream. Separate tests cover --help, optional and
 * repeating positionals, a syntax that ignores its arguments, and value lookup with a fallback.
 * Every usage error is one line: the command, what is wrong, then the synopsis.
 */
#include "args.h"

#include <gtest/gtest.h>
#include <sstream>

namespace lw::cli {
namespace {

// why() below spells out the synopsis this syntax produces, so a change here must be matched in
// that string. An option with no value name is a flag, and a given flag is stored with an empty
// value.
const Syntax kSyntax{
    .positionals = {{.name = "DIR", .kind = Positional::Word, .description = "a folder"}},
    .options = {{.name = "--ip", .value = "ADDR", .description = "an address", .required = true},
                {.name = "--mode", .description = "how", .allowed = {"a", "b", "c"}},
                {.name = "--quiet", .description = "say less"},
                {.name = "-o", .value = "FILE", .description = "the output"}}};

// An empty err means the case must parse and match positionals and options exactly. A non-empty
// err means parse must fail and write exactly that text, and the expected positionals and options
// are then ignored.
struct ParseCase {
  const char* name;
  Args args;
  std::vector<std::string> positionals; // when it parses
  std::map<std::string, std::string, std::less<>> options;
  std::string err; // when it doesn't
};

class CliParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CliParse, DeclaredArgumentsOnly) {
  const ParseCase& c = GetParam();
  std::ostringstream err;
  auto parsed = parse("cmd", kSyntax, c.args, err);
  EXPECT_EQ(err.str(), c.err);
  // parse must return a value exactly when it wrote nothing, so a failure that still wrote
  // nothing, or a success that wrote something, is caught here.
  ASSERT_EQ(parsed.has_value(), c.err.empty());
  if (!parsed) return;
  EXPECT_EQ(parsed->command, "cmd");
  EXPECT_EQ(parsed->positionals, c.positionals);
  EXPECT_EQ(parsed->options, c.options);
}

// A usage error says what is wrong, then the usage.
std::string why(const std::string& what) {
  // For example, why("missing DIR") gives the command prefix, then "missing DIR; usage: cmd DIR
  // --ip ADDR ...", ending in a line break.
  return "loomwork-cli cmd: " + what + "; usage: cmd DIR --ip ADDR [--mode a|b|c] [--quiet] [-o FILE]\n";
}

// Cases to note: -o takes "-f" as its value because a value slot takes whatever follows it. --mode
// z is refused before the later --bogus is reached, so arguments are checked left to right. Each
// control byte in a bad value or an unknown option is printed as '?'. After "--", even "--ip" and
// a second "--" count as surplus positionals, and that is reported before the missing --ip.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliParse,
    testing::Values(
        ParseCase{"required_only", {"d", "--ip", "x"}, {"d"}, {{"--ip", "x"}}, ""},
        ParseCase{"any_order",
                  {"--quiet", "--ip", "x", "d", "-o", "-f"},
                  {"d"},
                  {{"--ip", "x"}, {"--quiet", ""}, {"-o", "-f"}},
                  ""},
        ParseCase{"value_given_twice", {"d", "--ip", "x", "--ip", "y"}, {}, {}, why("--ip given twice")},
        ParseCase{
            "flag_given_twice", {"d", "--ip", "x", "--quiet", "--quiet"}, {}, {}, why("--quiet given twice")},
        ParseCase{"empty_value", {"d", "--ip", "x", "-o", ""}, {}, {}, why("-o needs FILE")},
        ParseCase{
            "allowed_value", {"d", "--ip", "x", "--mode", "b"}, {"d"}, {{"--ip", "x"}, {"--mode", "b"}}, ""},
        ParseCase{"value_not_allowed",
                  {"d", "--ip", "x", "--mode", "z"},
                  {},
                  {},
                  why("--mode takes a, b or c, not z")},
        ParseCase{"value_checked_as_it_comes",
                  {"--mode", "z", "--bogus"},
                  {},
                  {},
                  why("--mode takes a, b or c, not z")},
        ParseCase{"bad_value_printable",
                  {"--mode", "\x1B[2J\r", "d"},
                  {},
                  {},
                  why("--mode takes a, b or c, not ?[2J?")},
        ParseCase{
            "unknown_option_printable", {"d", "--\x1B]0;t\x07"}, {}, {}, why("unknown option --?]0;t?")},
        // After "--" everything is an argument: a file may be named "-d".
        ParseCase{"dash_after_end_of_options", {"--ip", "x", "--", "-d"}, {"-d"}, {{"--ip", "x"}}, ""},
        ParseCase{
            "help_after_end_of_options", {"--ip", "x", "--", "--help"}, {"--help"}, {{"--ip", "x"}}, ""},
        ParseCase{"option_after_end_of_options",
                  {"--", "d", "--ip", "x"},
                  {},
                  {},
                  why("one argument too many: --ip")},
        ParseCase{
            "end_of_options_once", {"--ip", "x", "--", "--", "--"}, {}, {}, why("one argument too many: --")},
        ParseCase{
            "end_of_options_keeps_required", {"d", "--", "--ip"}, {}, {}, why("one argument too many: --ip")},
        ParseCase{"missing_value", {"d", "--ip"}, {}, {}, why("--ip needs ADDR")},
        ParseCase{"missing_required_option", {"d"}, {}, {}, why("missing --ip")},
        ParseCase{"missing_positional", {"--ip", "x"}, {}, {}, why("missing DIR")},
        ParseCase{"extra_positional", {"d", "e", "--ip", "x"}, {}, {}, why("one argument too many: e")},
        ParseCase{"dash_is_never_positional", {"-d", "--ip", "x"}, {}, {}, why("unknown option -d")},
        ParseCase{"unknown_option", {"d", "--ip", "x", "--loud"}, {}, {}, why("unknown option --loud")}),
    [](const auto& info) { return std::string(info.param.name); });

// --help asks for the command's help wherever an option may stand, whatever
// else is wrong; as the value of an option it is that value.
TEST(CliParse, HelpWhereAnOptionMayStand) {
  // Each list reaches --help in a place where an option may stand: alone, after a word, before
  // surplus words, after an unknown option or a refused --mode value, or after a complete -o pair.
  // Each time the result is help alone, with no error.
  for (const Args& args :
       {Args{"--help"}, Args{"d", "--help"}, Args{"--help", "d", "e", "f"}, Args{"--loud", "--help"},
        Args{"--mode", "z", "--help"}, Args{"-o", "f", "--help"}}) {
    std::ostringstream err;
    auto parsed = parse("cmd", kSyntax, args, err);
    // The list's length is the only clue as to which list failed.
    ASSERT_TRUE(parsed) << args.size();
    EXPECT_TRUE(parsed->help);
    EXPECT_TRUE(parsed->positionals.empty());
    EXPECT_TRUE(parsed->options.empty());
    EXPECT_EQ(err.str(), "");
  }
  std::ostringstream err;
  // Here each --help directly follows an option that takes a value, so it is consumed as that
  // value and help stays off.
  auto parsed = parse("cmd", kSyntax, {"d", "--ip", "--help", "-o", "--help"}, err);
  ASSERT_TRUE(parsed) << err.str();
  EXPECT_FALSE(parsed->help);
  EXPECT_EQ(parsed->value("--ip"), "--help");
  EXPECT_EQ(parsed->value("-o"), "--help");
}

// Positionals that may be left out follow the required ones, and no more are
// taken than there are.
TEST(CliParse, OptionalPositionals) {
  // B is optional, so the synopsis brackets it. A missing A is named in the error, and a third
  // word is surplus.
  const Syntax syntax{
      .positionals = {{.name = "A", .kind = Positional::Word, .description = "a"},
                      {.name = "B", .kind = Positional::Word, .description = "b", .optional = true}}};
  EXPECT_EQ(synopsis("cmd", syntax), "cmd A [B]");
  for (const Args& args : {Args{"a"}, Args{"a", "b"}}) {
    std::ostringstream err;
    auto parsed = parse("cmd", syntax, args, err);
    ASSERT_TRUE(parsed) << err.str();
    EXPECT_EQ(parsed->positionals, args);
  }
  const std::pair<Args, std::string> refused[] = {{Args{}, "missing A"},
                                                  {Args{"a", "b", "c"}, "one argument too many: c"}};
  for (const auto& [args, what] : refused) {
    std::ostringstream err;
    EXPECT_FALSE(parse("cmd", syntax, args, err));
    EXPECT_EQ(err.str(), "loomwork-cli cmd: " + what + "; usage: cmd A [B]\n");
  }
}

TEST(CliParse, RestIgnoredTakesAnything) {
  std::ostringstream err;
  // With rest_ignored, any words, even ones shaped like options, pass without an error and none
  // are kept. Here the command's own name is "--help".
  auto parsed = parse("--help", Syntax{.rest_ignored = true}, {"x", "--y"}, err);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->positionals.empty());
  EXPECT_EQ(err.str(), "");
}

TEST(CliParse, ValueWithFallback) {
  std::ostringstream err;
  auto parsed = parse("cmd", kSyntax, {"d", "--ip", "x"}, err);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->value("--ip"), "x");
  // --mode was not given, so value returns the fallback "a"; has is false for the absent --quiet.
  EXPECT_EQ(parsed->value("--mode", "a"), "a");
  EXPECT_FALSE(parsed->has("--quiet"));
}

// A last argument that repeats takes every argument left, and the usage
// line says so.
TEST(CliParse, ALastArgumentThatRepeatsTakesTheRest) {
  // V is optional and repeats, which the synopsis shows as [V...]. It absorbs all three trailing
  // words, so the positionals hold DIR's word followed by 1, 2 and 3, in order.
  const Syntax syntax{.positionals = {{.name = "DIR", .kind = Positional::Word, .description = "a folder"},
                                      {.name = "V",
                                       .kind = Positional::Word,
                                       .description = "values",
                                       .optional = true,
                                       .repeats = true}}};
  EXPECT_EQ(synopsis("cmd", syntax), "cmd DIR [V...]");
  std::ostringstream err;
  const auto parsed = parse("cmd", syntax, {"d", "1", "2", "3"}, err);
  ASSERT_TRUE(parsed) << err.str();
  EXPECT_EQ(parsed->positionals, (std::vector<std::string>{"d", "1", "2", "3"}));
}

} // namespace
} // namespace lw::cli
