// skinpack: the host tool that makes the player's skin packages. Each command is one entry of
// the table below; it gets the arguments after its name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive_builder.h"
#include "lzh_decoder.h"
#include "lzh_encoder.h"
#include "package_contents.h"
#include "skin_lint.h"
#include "skin_source.h"

namespace {

using namespace skinpack;
using Args = std::span<char* const>;

// Kept apart from other errors: main prints the usage and returns 2 for it, and 1 for any other
// exception.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "--name value" options and "--flag" switches, then the positional arguments.
struct Options {
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;

    // An argument starting with "--" is an option; a valued option takes the next argument even if
    // that starts with "--", and a repeated one keeps the last value. A bare "--" has an empty
    // name and counts as positional, and an unlisted name throws.
    Options(Args args, std::initializer_list<std::string_view> valued,
            std::initializer_list<std::string_view> switches = {}) {
        for (size_t i = 0; i < args.size(); ++i) {
            std::string arg = args[i];
            const std::string name = arg.rfind("--", 0) == 0 ? arg.substr(2) : "";
            if (name.empty()) {
                positional.push_back(arg);
            } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
                // A valued option given as the last argument has no value to take.
                if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
                values[name] = args[++i];
            } else if (std::find(switches.begin(), switches.end(), name) != switches.end()) {
                flags.push_back(name);
            } else {
                throw UsageError("unknown option " + arg);
            }
        }
    }
    std::string Required(const std::string& name) const {
        auto found = values.find(name);
        if (found == values.end()) throw UsageError("--" + name + " is required");
        return found->second;
    }
    // Returns "" when absent, so Build treats an empty value the same as an option that was never
    // given.
    std::string Optional(const std::string& name) const {
        auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
    bool Flag(const std::string& name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }
};

// Copies byte for byte, for the file helpers that work on std::string.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
std::vector<uint8_t> AsBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// With errors, prints every finding; warnings alone only as a count, so that a test skin
// that holds what nothing draws on purpose does not fill every build's log (lint lists them).
bool Report(const LintReport& report, const std::string& what) {
    // Returns true only when there are no errors; warnings never fail the build.
    if (report.Errors() == 0) {
        if (report.Warnings() > 0)
            std::fprintf(stderr, "%s: %d lint warnings (skinpack lint lists them)\n", what.c_str(), report.Warnings());
        return true;
    }
    for (const Finding& finding : report.findings)
        std::fprintf(stderr, "%s: %s\n", what.c_str(), FormatFinding(finding).c_str());
    std::fprintf(stderr, "%s: %d errors, %d warnings\n", what.c_str(), report.Errors(), report.Warnings());
    return false;
}

// Throws when the bytes do not parse as a package, so callers get contents or an exception.
PackageContents ReadPackageFile(const std::string& path) {
    std::optional<PackageContents> contents = ReadPackage(ReadFileBytes(path));
    if (!contents) throw std::runtime_error(path + " is no package the player can read");
    return *contents;
}

int Build(Args args) {
    Options options(args, {"version", "ini", "dir", "out", "blob", "archive"}, {"no-lint"});
    const std::string ini = options.Required("ini");
    // stoi throws on text that is not a number; main reports that as an error with exit code 1,
    // not as usage.
    const int version = std::stoi(options.Required("version"));
    if (version != 20000 && version != 30000 && version != 40000)
        throw UsageError("--version is 20000, 30000 or 40000");
    std::vector<Member> members = CollectSkin(ini, options.Required("dir"));
    // Lint runs before anything is built, so a skin with errors writes no files; --no-lint skips
    // it.
    if (!options.Flag("no-lint") && !Report(LintSkin(members), ini)) return 1;

    ArchiveSpec spec;
    spec.version = version;
    spec.members = std::move(members);
    // The archive is built, then LZH-packed into the package; the optional outputs are the
    // package's payload and the unpacked archive.
    const std::vector<uint8_t> archive = BuildArchive(spec);
    const std::vector<uint8_t> package = PackLzh(archive);
    WriteFileBytes(options.Required("out"), AsText(package));
    if (!options.Optional("blob").empty()) WriteFileBytes(options.Optional("blob"), AsText(PayloadOf(package)));
    if (!options.Optional("archive").empty()) WriteFileBytes(options.Optional("archive"), AsText(archive));
    return 0;
}

int Dump(Args args) {
    Options options(args, {});
    if (options.positional.size() != 1) throw UsageError("dump takes one package");
    const std::string package = ReadFileBytes(options.positional[0]);
    // ListPackage is given both the raw bytes and the parsed contents.
    std::optional<PackageContents> contents = ReadPackage(package);
    if (!contents) throw std::runtime_error(options.positional[0] + " is no package the player can read");
    std::fputs(ListPackage(package, *contents).c_str(), stdout);
    return 0;
}

// Member names come from the package: only plain file names are written.
bool IsPlainFileName(const std::string& name) {
    // Rejects empty names, ".", ".." and any name with a path separator or colon, so writes stay
    // inside the target folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

int Extract(Args args) {
    Options options(args, {});
    if (options.positional.size() < 2) throw UsageError("extract takes a package, a folder and optional names");
    PackageContents contents = ReadPackageFile(options.positional[0]);
    const std::filesystem::path dir = options.positional[1];
    std::filesystem::create_directories(dir);
    const std::vector<std::string> wanted(options.positional.begin() + 2, options.positional.end());
    // Counts down once per written member that was asked for; no names means every member is
    // written and nothing is counted.
    int missing = static_cast<int>(wanted.size());
    for (const Member& m : contents.members) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), m.name) == wanted.end()) continue;
        // Checked only for members that will be written, and a bad name stops the run after
        // earlier members are already on disk.
        if (!IsPlainFileName(m.name)) throw std::runtime_error("member name \"" + m.name + "\" is no plain file name");
        WriteFileBytes((dir / m.name).string(), m.bytes);
        if (!wanted.empty()) --missing;
    }
    if (missing > 0) throw std::runtime_error("some names are not in the package");
    return 0;
}

// Two arguments mean an ini and its picture folder, one means a package. Unlike Report, it prints
// every finding to stdout, and it exits 1 on errors.
int Lint(Args args) {
    Options options(args, {});
    std::vector<Member> members;
    if (options.positional.size() == 2) {
        members = CollectSkin(options.positional[0], options.positional[1]);
    } else if (options.positional.size() == 1) {
        members = ReadPackageFile(options.positional[0]).members;
    } else {
        throw UsageError("lint takes an ini and its picture folder, or a package");
    }
    const LintReport report = LintSkin(members);
    for (const Finding& finding : report.findings) std::printf("%s\n", FormatFinding(finding).c_str());
    std::printf("%d errors, %d warnings\n", report.Errors(), report.Warnings());
    return report.Errors() == 0 ? 0 : 1;
}

// Packs the input bytes as they are, without checking that they form an archive.
int PackRaw(Args args) {
    Options options(args, {});
    if (options.positional.size() != 2) throw UsageError("pack-raw takes IN and OUT");
    WriteFileBytes(options.positional[1], AsText(PackLzh(AsBytes(ReadFileBytes(options.positional[0])))));
    return 0;
}

int UnpackRaw(Args args) {
    Options options(args, {});
    if (options.positional.size() != 2) throw UsageError("unpack-raw takes IN and OUT");
    const std::string bytes = ReadFileBytes(options.positional[0]);
    tk::TMemoryStream package;
    package.WriteBuffer(bytes.data(), bytes.size());
    tk::TMemoryStream archive;
    // UnpackPackage returns false when the unpacked size does not fit the stream; that becomes an
    // error with exit code 1.
    if (!skin::UnpackPackage(package, archive))
        throw std::runtime_error(options.positional[0] + ": the unpacked size does not fit the stream");
    WriteFileBytes(options.positional[1],
                   std::string(reinterpret_cast<const char*>(archive.Memory()), static_cast<size_t>(archive.Size())));
    return 0;
}

struct Command {
    const char* name;
    const char* args;  // shown in the usage text
    const char* what;
    // Gets only the arguments after the command name.
    int (*run)(Args args);
};

// The order here is the order of the usage text; main matches a name exactly, with case.
constexpr Command kCommands[] = {
    {"build", "--version V --ini INI --dir DIR --out PKG [--blob B] [--archive A] [--no-lint]",
     "lint, then pack INI and DIR's pictures (archive version V) into the package PKG, the form payload B", Build},
    {"dump", "PKG", "list the members of PKG: sizes, pictures, frames, SHA-256", Dump},
    {"extract", "PKG DIR [NAME...]", "write the members of PKG (or the ones named) into DIR", Extract},
    {"lint", "INI DIR | PKG", "check a skin before it is packed, or a package", Lint},
    {"pack-raw", "IN OUT", "encode the bytes of IN into the package OUT", PackRaw},
    {"unpack-raw", "IN OUT", "decode the package IN into OUT", UnpackRaw},
};

// Returns 2, the exit code for bad usage.
int Usage() {
    std::fprintf(stderr, "usage:\n");
    for (const Command& c : kCommands) std::fprintf(stderr, "  skinpack %s %s\n      %s\n", c.name, c.args, c.what);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    // The span starts after the command name; argc is at least 2 here, so the size cannot go
    // negative.
    Args args(argv + 2, static_cast<size_t>(argc - 2));
    for (const Command& c : kCommands) {
        if (std::string_view(c.name) != argv[1]) continue;
        try {
            return c.run(args);
        } catch (const UsageError& e) {
            std::fprintf(stderr, "skinpack %s: %s\n", argv[1], e.what());
            return Usage();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "skinpack %s: %s\n", argv[1], e.what());
            return 1;
        }
    }
    // An unknown command prints the usage and returns 2.
    return Usage();
}
