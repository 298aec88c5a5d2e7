/*
 * Splits the arguments after the program's name into options and operands, and builds the texts
 * for help, version and usage. Options are read up to the first word that is not one; the rest
 * become operands, and the first of those must be a batch command. Parsing changes no directory
 * and prints nothing: the result names the action for the caller to carry out.
 */
#include "app/command_line.h"

#include "app/batch_command.h"
#include "platform/codepage.h"

namespace {

CommandLine refused(std::string_view why, std::string argument = {}) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.refusal = why;
    line.refusedArgument = std::move(argument);
    return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::size_t next = 0;
    for (; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        if (argument == "--") {
            ++next;
            break;
        }
        // An empty word or a lone "-" ends the options and becomes the first operand.
        if (argument.size() < 2 || argument[0] != '-') break;
        if (argument == "--help" || argument == "-h") {
            // Reading goes on, so a later unknown option still refuses the line, and the last of
            // --help and --version wins.
            line.action = CommandLine::Action::ShowHelp;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::ShowVersion;
        } else if (argument == "-C") {
            if (++next == arguments.size()) return refused("Die Option -C braucht ein Verzeichnis."_dos);
            line.directories.push_back(arguments[next]);
        } else if (argument.starts_with("-C")) {
            line.directories.push_back(argument.substr(2));
        } else {
            return refused("Unbekannte Option: "_dos, argument);
        }
    }
    // With "-C", "x", "liste", "N" next stands at 2, so the operands are "liste" and "N"; without
    // operands the range is empty.
    line.operands.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
    // After --help or --version the operands are not checked.
    if (!line.operands.empty() && line.action == CommandLine::Action::RunScreens) {
        if (!isBatchCommand(line.operands.front())) return refused("Unbekannter Befehl: "_dos, line.operands.front());
        line.action = CommandLine::Action::RunBatch;
    }
    return line;
}

std::string usageText() {
    return std::string(
        "Aufruf: stueckliste [-C VERZEICHNIS]\n"
        "        stueckliste [-C VERZEICHNIS] liste NAME [--faktor F] [--werte DATEI]\n"
        "        stueckliste [-C VERZEICHNIS] abbuchen NAME [--faktor F] [--werte DATEI] [--probe] [--zurueck]\n"
        "        stueckliste --help | --version\n"_dos);
}

std::string helpText() {
    return usageText() + std::string(
        "\n"
        "Stücklisten mit Artikel Verwaltung für EAGLE: macht aus der Bauteil-Liste\n"
        "eines EAGLE-Exports Bestück-, Bestell- und Excel-Liste und führt eine kleine\n"
        "Artikel-Datei. Läuft in einem Terminal von mindestens 80 x 25 Zeichen.\n"
        "\n"
        "  -C VERZEICHNIS  im VERZEICHNIS arbeiten: Einstellungen (StPL32.txt),\n"
        "                  Artikel-Datei (StArti32.txt) und relative Pfade gelten dort\n"
        "  -h, --help      diese Hilfe zeigen\n"
        "      --version   die Version zeigen\n"
        "\n"_dos) + batchHelpText() + std::string(
        "\n"
        "Mehr in der Anleitung: man stueckliste\n"_dos);
}

std::string versionText() { return "stueckliste " STUECKLISTE_VERSION "\n"; }
