#include "app/batch_program.h"

#include "app/batch_booking.h"
#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/shell_text.h"
#include "bom/missing_values.h"
#include "bom/design_reading.h"
#include "bom/part_list.h"
#include "bom/source_choice.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/failure_cause.h"
#include "platform/failures.h"
#include "settings/settings_file.h"

namespace {

constexpr int done = 0, fileFailed = 1, badUse = 2;

// A design outside the source directory: its lists go beside it.
SourceChoice fileAt(Program& program, const std::filesystem::path& path) {
    program.parts.listDirectory = path.parent_path();
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    return {shownDosName(path.string()), path, shownDosName(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot))};
}

// The part list of the command: a name as the screen takes it, or a path to
// a design (relative to the working directory). A name the source directory
// does not have may name a file of the working directory.
SourceChoice commandSource(Program& program, const BatchCommand& command) {
    if (command.partListPath) return fileAt(program, (program.workDir / *command.partListPath).lexically_normal());
    SourceChoice choice = *chooseSource(program, command.partList);
    std::error_code error;
    if (std::filesystem::is_regular_file(choice.path, error)) return choice;
    const std::filesystem::path here = program.workDir / dosNameOnDisk(command.partList);
    if (std::filesystem::is_regular_file(here, error)) return fileAt(program, here);
    return choice;
}

// A name of the values file that is no part of the list: mistyped, or the
// file of another board. Said, so that the part it was meant for is looked at.
void warnOfUnknownNames(BatchProgram& batch, const MissingValues& values, const std::string& shownFile) {
    const PartTable& parts = batch.program.parts;
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(parts.count));
    for (int n = 1; n <= parts.count; ++n) names.push_back(parts.part(n).name);
    for (const std::string& name : namesNotAmong(values, names)) {
        batch.err << "stueckliste: " << shownFile << ": ";
        say(batch.err, "Bauteil " + name + std::string(" steht nicht in der Stückliste"_dos));
        batch.err << '\n';
    }
}

}  // namespace

BatchProgram::BatchProgram(const std::filesystem::path& workDir, Clock clock, std::ostream& warnings)
    : program(terminal, std::move(clock), workDir), err(warnings) {
    program.parts.entries.assign(PartTable::capacity, PartEntry{});
    toGermanDate(program, program.today);
    std::string notice;
    program.settings = loadSettings(workDir, notice);
    if (!notice.empty()) warn(err, notice);
}

void warn(std::ostream& err, std::string_view dosText) {
    err << "stueckliste: ";
    say(err, dosText);
    err << '\n';
}

std::string shownPath(const Program& program, const std::filesystem::path& path) {
    const std::filesystem::path relative = path.lexically_relative(program.workDir);
    if (!relative.empty() && *relative.begin() != "..") return relative.string();
    return path.string();
}

bool readBatchPartList(BatchProgram& batch, const BatchCommand& command) {
    Program& program = batch.program;
    MissingValues values;
    if (command.valuesFile) {
        const std::filesystem::path file = program.workDir / *command.valuesFile;
        try {
            values = readMissingValues(file, shownPath(program, file));
        } catch (const ValuesFileError& error) {
            throw UsageError(error.what());
        }
    }
    const auto valueOf = [&](const std::string& partName) {
        if (std::optional<std::string> value = valueFor(values, partName)) return *value;
        warn(batch.err, "Bauteil " + trimBlanks(partName, Trim::Right) + std::string(" ohne Value, der Wert bleibt leer"_dos));
        return std::string();
    };
    const SourceChoice source = commandSource(program, command);
    std::vector<std::string> warnings;
    const bool cut = readSourceFile(program, source, {valueOf, false}, warnings);
    for (const std::string& warning : warnings) warn(batch.err, warning);
    if (command.valuesFile) warnOfUnknownNames(batch, values, shownPath(program, program.workDir / *command.valuesFile));
    return cut;
}

int runBatchCommand(const BatchCommand& command, const std::filesystem::path& workDir, const Clock& clock,
                    std::ostream& out, std::ostream& err) {
    if (command.help) {
        say(out, usageText());
        say(out, batchHelpText());
        return done;
    }
    try {
        BatchProgram batch(workDir, clock, err);
        if (command.kind == BatchCommand::Kind::Book)
            bookPartList(batch, command, out);
        else
            writeBatchLists(batch, command, out);
        return done;
    } catch (const UsageError& error) {
        err << "stueckliste: " << error.what() << '\n';
        return badUse;
    } catch (const FileFailure& failure) {
        // The file and the system's reason, as the failure handler shows them.
        warn(err, failureCause(failure, workDir, std::string::npos));
        return fileFailed;
    } catch (const std::exception& failure) {
        // Nothing a command without a terminal should meet (a screen that
        // waited for a key, a damaged record met by a check): said, not hidden.
        warn(err, failure.what());
        return fileFailed;
    }
}
