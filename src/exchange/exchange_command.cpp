/*
 * Turns the words of an export or import command into an ExchangeCommand and runs it. Parsing
 * touches no article data: it answers with either a command or the reason for refusing it. Running
 * calls the import or the export and turns its result or exception into the exit status, with the
 * cause written to err. The directories given with -C are only collected here; the caller passes
 * the working directory in.
 */
#include "exchange/exchange_command.h"

#include "app/command_words.h"
#include "app/shell_text.h"
#include "platform/codepage.h"
#include "exchange/article_export.h"
#include "exchange/article_import.h"
#include "platform/failure_cause.h"
#include "platform/failures.h"

namespace {

constexpr int done = 0, failed = 1;

// A refusal carries no command; an accepted command carries an empty refusal.
ExchangeParse refused(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

bool isExchangeCommand(const std::string& word) { return word == "export" || word == "import"; }

ExchangeParse parseExchangeCommand(const std::vector<std::string>& arguments) {
    ExchangeCommand command;
    // The command's word must be there, since at throws on an empty list. A word other than
    // "import" is parsed as an export, so isExchangeCommand has to be asked first.
    const std::string word = arguments.at(0);
    command.kind = word == "import" ? ExchangeCommand::Kind::Import : ExchangeCommand::Kind::Export;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (std::size_t next = 1; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (takenAfterOptionsEnd(argument, optionsEnded, names)) continue;
        if (isHelpWord(argument)) {
            // Help ends the parsing at once, so "import --help" is not refused for its missing
            // file. An option refused earlier in the line still wins.
            command.help = true;
            return {command, {}};
        }
        // For an export this test fails, and --probe is refused below as an unknown option.
        if (argument == "--probe" && command.kind == ExchangeCommand::Kind::Import) {
            command.probe = true;
        } else if (const OptionValue directory = optionValue(arguments, next, "-C", "-C"); directory.matched) {
            if (!directory.value) return refused("Die Option -C braucht ein Verzeichnis.");
            command.directories.push_back(*directory.value);
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is only one character long and so passes as a name, which export needs
            // for standard output.
            return refused("Unbekannte Option für " + word + ": " + argument);
        } else {
            names.push_back(argument);
        }
    }
    if (names.size() > 1) return refused(word + ": nur eine Datei je Aufruf, nicht auch " + names[1]);
    if (command.kind == ExchangeCommand::Kind::Import) {
        if (names.empty()) return refused("import: die Datei fehlt (.xlsx oder .csv).");
        command.file = names[0];
        return {command, {}};
    }
    command.file = names.empty() ? std::string(standardExportName) : names[0];
    // Only an export has its form checked by name; the import finds out from the file's contents.
    if (!sheetFormOf(command.file))
        return refused("export: die Datei endet auf .xlsx oder .csv (oder ist - für die Standardausgabe): " + command.file);
    return {command, {}};
}

std::string exchangeHelpText() {
    return std::string(
        "Artikel-Datei und Tabellenkalkulation (LibreOffice Calc, Excel):\n"
        "  export [DATEI]  schreibt jeden Satz von StArti32.txt als Zeile einer Tabelle:\n"
        "                  DATEI.xlsx (sonst StArti32.xlsx), DATEI.csv oder - (CSV auf\n"
        "                  die Standardausgabe)\n"
        "  import DATEI    liest eine solche Tabelle (.xlsx oder CSV) zurück; erst wenn\n"
        "                  jede Zeile stimmt, wird StArti32.txt neu geschrieben\n"
        "  --probe         (import) nur zeigen, was sich ändern würde\n"
        "Rückgabewert: 1 auch, wenn import eine Zeile der Tabelle nicht nimmt.\n"_dos);
}

int runExchangeCommand(const ExchangeCommand& command, const std::filesystem::path& workDir, const Clock& clock,
                       std::ostream& out, std::ostream& err) {
    if (command.help) {
        say(out, exchangeHelpText());
        return done;
    }
    try {
        if (command.kind == ExchangeCommand::Kind::Import)
            return importArticles(workDir, {command.file, command.probe}, clock, out, err) == 0 ? done : failed;
        const int records = exportArticles(workDir, command.file, out);
        // With the table itself on standard output, this line would end up among its rows.
        if (command.file != standardOutput) out << records << " Sätze nach " << command.file << " geschrieben.\n";
        return done;
    } catch (const FileFailure& failure) {
        err << "stueckliste: ";
        say(err, failureCause(failure, workDir, std::string::npos));
        err << '\n';
        return failed;
    } catch (const std::exception& failure) {
        // Nothing these commands should meet (memory running out): said, not hidden.
        err << "stueckliste: " << failure.what() << '\n';
        return failed;
    }
}
