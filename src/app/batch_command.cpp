/*
 * Turns the words of a batch command into a BatchCommand or into a refusal with its reason.
 * parseBatchCommand walks the arguments once from left to right: options are checked and stored as
 * they come, other words are collected as names, and after the loop exactly one name must be
 * there. The first fault ends the parse, so later words are not looked at. Callers ask
 * isBatchCommand first, because the parser takes each first word other than "abbuchen" for a list
 * run.
 */
#include "app/batch_command.h"

#include <algorithm>

#include "app/command_words.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "platform/dos_names.h"
#include "platform/codepage.h"

namespace {

// Leaving the command empty is what marks a refusal. The argument stays apart from the reason
// because the reason is CP437 and the argument is as the shell gave it.
BatchParse refused(std::string_view why, std::string argument = {}) {
    return {std::nullopt, std::string(why), std::move(argument)};
}

// The part list's name as the screen takes it: the name typed at
// " Quell-Datei -> ", which may be given with ".txt"; or a path to a design
// anywhere, which is used as given. The refusal, if any, goes to why.
std::optional<std::string> partListName(const std::string& given, bool& isPath, std::string_view& why) {
    // A single '/' decides: "x.csv" is a name, "./x.csv" a path. isPath is set before any return,
    // and a path skips the checks for character set and emptiness below.
    isPath = given.find('/') != std::string::npos;
    if (isPath) return shownDosName(given);
    std::string name = given;
    // Any spelling of the ending counts, and only one is removed: "a.Txt" becomes "a", "a.txt.txt"
    // becomes "a.txt". A bare ".txt" leaves nothing and is refused below as empty.
    if (upperCase(rightText(name, 4)) == ".TXT") name.resize(name.size() - 4);
    const std::optional<std::string> dosName = cp437::fromUtf8(name);
    if (!dosName) {
        why = "Der Name der Stückliste hat Zeichen, die es im DOS-Zeichensatz nicht gibt: "_dos;
        return std::nullopt;
    }
    // Trimmed for this test only; the name is returned with its blanks.
    if (trimBlanks(*dosName).empty()) {
        why = "Der Name der Stückliste ist leer: "_dos;
        return std::nullopt;
    }
    return dosName;
}

// Tied to the limit of five characters in bookingFactor and to the range named in the refusal and
// the help text; they have to change together.
constexpr int largestBookingFactor = 99999;

// The order factor of a list run: a number as the order-factor prompt reads
// it, but a decimal comma is taken as the point (the shell has no second
// answer for it to separate).
std::optional<float> listFactor(std::string given) {
    // A comma is replaced only when there is no point: "2,5" becomes "2.5", while "1,000.5" goes
    // to readNumberAnswer unchanged.
    if (given.find('.') == std::string::npos) std::replace(given.begin(), given.end(), ',', '.');
    const std::optional<float> number = readNumberAnswer(given);
    if (!number) return std::nullopt;
    return *number == 0 ? 1 : *number;
}

// The factor of a booking is the number of boards built: a whole number,
// nothing else, so that no sign or fraction books what was not meant.
std::optional<float> bookingFactor(const std::string& given) {
    // Compares characters directly, so the result does not depend on the locale and a negative
    // char is no problem, as it would be for std::isdigit.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // These tests must come before std::stoi, which throws on an empty text or a number too large
    // for int. Leading zeros count towards the five characters: "00012" is 12, "000012" is
    // refused.
    if (given.empty() || given.size() > 5 || !std::all_of(given.begin(), given.end(), digit)) return std::nullopt;
    const int factor = std::stoi(given);
    if (factor < 1 || factor > largestBookingFactor) return std::nullopt;
    // Exact, since a float holds every whole number up to 99999 without rounding.
    return static_cast<float>(factor);
}

}  // namespace

bool isBatchCommand(const std::string& word) { return word == "liste" || word == "abbuchen"; }

BatchParse parseBatchCommand(const std::vector<std::string>& arguments) {
    BatchCommand command;
    // at(0) throws on an empty vector, so the caller must pass the command word itself as the
    // first element. The kind is fixed before the loop, which lets the options stand in any order.
    command.kind = arguments.at(0) == "abbuchen" ? BatchCommand::Kind::Book : BatchCommand::Kind::List;
    const std::string word = arguments[0];
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (std::size_t next = 1; next < arguments.size(); ++next) {
        const std::string& argument = arguments[next];
        // Has to come before the option tests: an argument taken here goes no further, so even one
        // that begins with '-' is not read as an option.
        if (takenAfterOptionsEnd(argument, optionsEnded, names)) continue;
        if (isHelpWord(argument)) {
            // Returns at once, so help needs no part list name. A bad option in front of it has
            // already been refused.
            command.help = true;
            return {command, {}, {}};
        }
        if (const OptionValue factor = optionValue(arguments, next, "--faktor", "--faktor="); factor.matched) {
            // matched with no value means that the option was there but its number was not. When
            // --faktor is given twice, the later one counts.
            if (!factor.value) return refused("Die Option --faktor braucht eine Zahl.");
            if (command.kind == BatchCommand::Kind::Book) {
                const std::optional<float> number = bookingFactor(*factor.value);
                if (!number)
                    return refused(
                        "Der Faktor von abbuchen ist die Zahl der Platinen, eine ganze Zahl von 1 bis 99999: ",
                        *factor.value);
                command.orderFactor = *number;
            } else {
                const std::optional<float> number = listFactor(*factor.value);
                if (!number) return refused("Der Bestell-Faktor ist keine Zahl: ", *factor.value);
                command.orderFactor = *number;
            }
        } else if (const OptionValue values = optionValue(arguments, next, "--werte", "--werte="); values.matched) {
            // An empty value is refused like a missing one; otherwise the working directory itself
            // would be taken for the values file.
            if (!values.value || values.value->empty()) return refused("Die Option --werte braucht eine Datei.");
            command.valuesFile = *values.value;
        } else if (const OptionValue directory = optionValue(arguments, next, "-C", "-C"); directory.matched) {
            if (!directory.value || directory.value->empty()) return refused("Die Option -C braucht ein Verzeichnis.");
            // Repeated -C options add up instead of replacing each other, and are only collected
            // here.
            command.directories.push_back(*directory.value);
        } else if (argument == "--probe" && command.kind == BatchCommand::Kind::Book) {
            command.probe = true;
        } else if (argument == "--csv" && command.kind == BatchCommand::Kind::List) {
            command.sheet = true;
        } else if (argument == "--bestellung" && command.kind == BatchCommand::Kind::List) {
            command.orders = true;
        } else if (argument == "--zurueck" && command.kind == BatchCommand::Kind::Book) {
            command.putBack = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Options of the other command end here too, because the tests above also ask for the
            // kind: "liste --probe" is refused. A lone "-" is too short for this test and counts
            // as a name.
            return refused(std::string("Unbekannte Option für "_dos) + word + ": ", argument);
        } else {
            names.push_back(argument);
        }
    }
    if (names.empty()) return refused(word + std::string(": der Name der Stückliste fehlt."_dos));
    // The second name is the one reported, as the first could have stood alone.
    if (names.size() > 1) return refused(word + std::string(": nur eine Stückliste je Aufruf, nicht auch "_dos), names[1]);
    std::string_view why;
    bool isPath = false;
    const std::optional<std::string> name = partListName(names[0], isPath, why);
    if (!name) return refused(why, names[0]);
    command.partList = *name;
    // The design is opened by the words as given; partList then holds only the form for display.
    if (isPath) command.partListPath = names[0];
    return {command, {}, {}};
}

// runBatchCommand prints this after usageText. The exit codes and the factor range are repeated
// here by hand and must follow runBatchCommand and bookingFactor.
std::string batchHelpText() {
    return std::string(
        "Befehle ohne Bildschirm, die nichts fragen (etwa aus make):\n"
        "  liste NAME      schreibt die Listen der Bauteil-Liste NAME aus dem Quellenpfad\n"
        "                  (StPL32.txt): NAME_1.TXT bis NAME_3.TXT wie Stückliste(n)\n"
        "                  erstellen und die Fehlteilliste NAME_4.TXT\n"
        "  liste PFAD      ebenso für einen KiCad-Entwurf (.kicad_sch, .xml, .csv) an\n"
        "                  beliebiger Stelle; die Listen liegen neben ihm\n"
        "  abbuchen NAME   bucht die Bauteile von NAME aus dem Lager (StArti32.txt) ab,\n"
        "                  jede Buchung auch ins Journal StJourn.txt\n"
        "  --faktor F      Bestell-Faktor, die Anzahl der Platinen (sonst 1); bei\n"
        "                  abbuchen eine ganze Zahl von 1 bis 99999, bei liste\n"
        "                  auch mit Komma (2,5)\n"
        "  --werte DATEI   Werte für Bauteile ohne Value: je Zeile BAUTEIL=WERT\n"
        "  --probe         (abbuchen) nur zeigen, was abgebucht würde\n"
        "  --csv           (liste) auch die Stückliste als NAME.csv für Tabellen\n"
        "  --bestellung    (liste) aus der Fehlteilliste je Lieferant NAME_LIEFERANT.csv\n"
        "                  zum Hochladen in den Warenkorb eines Shops\n"
        "  --zurueck       (abbuchen) eine falsche Abbuchung zurückbuchen: dieselben\n"
        "                  Mengen kommen wieder ins Lager (Journal: zurück NAME xF)\n"
        "Rückgabewert: 0 fertig, 1 Dateifehler (Grund auf der Fehlerausgabe),\n"
        "2 falscher Aufruf.\n"_dos);
}
