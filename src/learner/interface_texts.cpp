// src/learner/interface_texts.cpp: the learner page's texts, a row for each language.
#include "learner/interface_texts.h"

#include <array>
#include <cstddef>

#include "base/ascii_case.h"
#include "sys/json_text.h"

namespace pilot::learner {

namespace {

// The keys, in the order of every language's texts.
constexpr std::array KEYS = {
    "again",           // the button that starts the lesson again
    "save",            // the button that saves a record
    "stop",            // the button that stops a lesson that runs on
    "goOn",            // the button that goes on where the learner left
    "keepGoing",       // the button that keeps the lesson when asked before starting again
    "answerLabel",     // the answer field, for a screen reader
    "screenLabel",     // the lesson's output, for a screen reader
    "loading",         // shown until the page's script runs
    "damaged",         // shown when the file is damaged
    "oneAnswer",       // {count} of the offer to go on
    "answers",         // {count} of the offer to go on: {n} answers
    "leftAt",          // the offer to go on, when the page knows no name
    "leftAtNamed",     // the offer to go on, with the learner's name
    "offered",         // the status line while the offer stands
    "askAgain",        // the question before starting again in the middle of a lesson
    "waiting",         // the status line while the lesson waits for an answer
    "wholeNumber",     // beside the field, when a number is asked for and none was typed
    "busy",            // the status line while a lesson runs on
    "over",            // the status line at the end
    "overError",       // the status line at an end with an error
    "stopped",         // the status line after Stop
    "crashed",         // the status line when the interpreter failed
    "endRemark",       // the pane's last line at the end
    "endErrorRemark",  // the pane's last line at an end with an error
    "stopRemark",      // the pane's last line after Stop
    "saving",          // the status line while a record is made
    "saved",           // the status line once it is saved
    "notSaved",        // the status line when no record could be made
    "notReported",     // the platform could not be reached
    "notTravelling",   // the answers are too many for the platform to keep
    "keptElsewhere",   // taken up on another computer than the one those answers are kept on
    "notLoaded",       // <pilot-lesson>: the lesson could not be loaded
};

using texts = std::array<const char*, KEYS.size()>;

// One row of the table below. The code is what lookups compare against; the name is used only for
// the list that interface_languages_json builds. The members are plain pointers to string
// literals, so a row owns nothing and views made from it stay valid for the whole run.
struct language {
  // Must be lower case and carry no region part: interface_language cuts a tag at its first "-"
  // and lowers it before the lookup, so a row spelled "PT" or "pt-BR" could not be reached through
  // it.
  const char* code;
  const char* name;  // in the language itself
  // Tied to KEYS by position alone: text[i] is the wording for KEYS[i], so "stop" at index 2 gives
  // "Stop" in English and "Anhalten" in German. A key that is added, removed or moved needs the
  // same change at the same place in every row. A row with too many texts does not compile, but
  // one with too few does: the places left over at its end become null, which the readers below
  // turn into empty strings.
  texts text;
};

// Adjacent literals are joined by the compiler, so only the commas separate one text from the
// next. A comma lost between two texts merges them, moves every later text of that row one key
// forward and leaves the last one null, all without a compile error. The parts in braces, such as
// {title} or {count}, are kept as they stand by this code; a translation may move them to suit its
// word order, but must spell them alike. Some texts depend on others in their row: "busy" quotes
// the label of "stop", and German has "einer Antwort" because it follows "nach" in "leftAt". The
// order of the rows is the order in which both language lists come out.
const language LANGUAGES[] = {
    {"en",
     "English",
     {"Start again",
      "Save a record",
      "Stop",
      "Go on",
      "Carry on with the lesson",
      "Your answer (Enter sends it)",
      "What the lesson \"{title}\" says",
      "The lesson is loading. If this stays, the browser runs no scripts on this page: open it "
      "in a browser with JavaScript on.",
      "This lesson file is damaged or incomplete, so the lesson cannot start. Ask for the file "
      "again, or download it again.",
      "one answer",
      "{n} answers",
      "This lesson was left on {when} after {count}. Go on from there, or start again?",
      "{name} left this lesson on {when} after {count}. Go on from there, or start again?",
      "Go on, or start again?",
      "Start again from the beginning? The answers given so far are lost.",
      "Type your answer, then press Enter.",
      "Type a whole number, such as 12.",
      "The lesson is busy. Stop ends it.",
      "The lesson is over.",
      "The lesson is over: it ended with an error.",
      "Stopped: the lesson did not come to its end.",
      "The lesson could not go on ({message}). Start again, or open the page again.",
      "(The end of the lesson.)",
      "(The lesson has ended with an error.)",
      "(stopped)",
      "Saving the record…",
      "The record is saved as {file}. Hand it to your teacher.",
      "No record could be saved: {message}.",
      "Your results are not being reported to the learning platform: the lesson runs as a plain "
      "page.",
      "Your answers are too many for the learning platform to keep: you can go on with this "
      "lesson on this computer only.",
      "The answers you gave before were too many for the learning platform to keep: they are "
      "on the computer where you left this lesson. Go on there, or start again here.",
      "The lesson could not be loaded: {message}."}},
    {"fr",
     "Français",
     {"Recommencer",
      "Enregistrer un relevé",
      "Arrêter",
      "Continuer",
      "Poursuivre la leçon",
      "Votre réponse (Entrée l’envoie)",
      "Ce que dit la leçon « {title} »",
      "La leçon se charge. Si ce message reste, le navigateur n’exécute pas les scripts de "
      "cette page : ouvrez-la dans un navigateur où JavaScript est activé.",
      "Ce fichier de leçon est endommagé ou incomplet : la leçon ne peut pas commencer. "
      "Demandez le fichier à nouveau, ou téléchargez-le à nouveau.",
      "une réponse",
      "{n} réponses",
      "Cette leçon a été quittée le {when} après {count}. Continuer à partir de là, ou "
      "recommencer ?",
      "{name} a quitté cette leçon le {when} après {count}. Continuer à partir de là, ou "
      "recommencer ?",
      "Continuer, ou recommencer ?",
      "Recommencer depuis le début ? Les réponses données jusqu’ici seront perdues.",
      "Tapez votre réponse, puis appuyez sur Entrée.",
      "Tapez un nombre entier, par exemple 12.",
      "La leçon travaille. Arrêter la termine.",
      "La leçon est terminée.",
      "La leçon est terminée : elle s’est arrêtée sur une erreur.",
      "Arrêtée : la leçon n’est pas allée jusqu’au bout.",
      "La leçon n’a pas pu continuer ({message}). Recommencez, ou ouvrez la page à nouveau.",
      "(Fin de la leçon.)",
      "(La leçon s’est terminée sur une erreur.)",
      "(arrêtée)",
      "Enregistrement du relevé…",
      "Le relevé est enregistré sous le nom {file}. Remettez-le à votre enseignant.",
      "Aucun relevé n’a pu être enregistré : {message}.",
      "Vos résultats ne sont pas transmis à la plateforme d’apprentissage : la leçon fonctionne "
      "comme une simple page.",
      "Vos réponses sont trop nombreuses pour que la plateforme les garde : vous ne pourrez "
      "continuer cette leçon que sur cet ordinateur.",
      "Vos réponses précédentes étaient trop nombreuses pour que la plateforme les garde : "
      "elles sont sur l’ordinateur où vous avez quitté cette leçon. Continuez-la là-bas, ou "
      "recommencez ici.",
      "La leçon n’a pas pu être chargée : {message}."}},
    {"de",
     "Deutsch",
     {"Neu beginnen",
      "Protokoll speichern",
      "Anhalten",
      "Weitermachen",
      "Mit der Lektion fortfahren",
      "Ihre Antwort (Eingabe sendet sie)",
      "Was die Lektion „{title}“ sagt",
      "Die Lektion wird geladen. Bleibt diese Meldung stehen, führt der Browser auf dieser "
      "Seite keine Skripte aus: Öffnen Sie sie in einem Browser mit eingeschaltetem JavaScript.",
      "Diese Lektionsdatei ist beschädigt oder unvollständig, daher kann die Lektion nicht "
      "beginnen. Fragen Sie erneut nach der Datei oder laden Sie sie erneut herunter.",
      "einer Antwort",
      "{n} Antworten",
      "Diese Lektion wurde am {when} nach {count} verlassen. Dort weitermachen oder neu "
      "beginnen?",
      "{name} hat diese Lektion am {when} nach {count} verlassen. Dort weitermachen oder neu "
      "beginnen?",
      "Weitermachen oder neu beginnen?",
      "Von vorn beginnen? Die bisher gegebenen Antworten gehen verloren.",
      "Geben Sie Ihre Antwort ein und drücken Sie dann die Eingabetaste.",
      "Geben Sie eine ganze Zahl ein, zum Beispiel 12.",
      "Die Lektion arbeitet. Anhalten beendet sie.",
      "Die Lektion ist zu Ende.",
      "Die Lektion ist zu Ende: Sie endete mit einem Fehler.",
      "Angehalten: Die Lektion ist nicht bis zu ihrem Ende gekommen.",
      "Die Lektion konnte nicht weitergehen ({message}). Beginnen Sie neu oder öffnen Sie die "
      "Seite erneut.",
      "(Das Ende der Lektion.)",
      "(Die Lektion endete mit einem Fehler.)",
      "(angehalten)",
      "Das Protokoll wird gespeichert…",
      "Das Protokoll ist als {file} gespeichert. Geben Sie es Ihrer Lehrkraft.",
      "Es konnte kein Protokoll gespeichert werden: {message}.",
      "Ihre Ergebnisse werden nicht an die Lernplattform gemeldet: Die Lektion läuft als "
      "einfache Seite.",
      "Ihre Antworten sind zu viele, als dass die Lernplattform sie behalten könnte: Sie können "
      "diese Lektion nur an diesem Computer fortsetzen.",
      "Ihre bisherigen Antworten waren zu viele, als dass die Lernplattform sie behalten könnte: "
      "Sie sind an dem Computer, an dem Sie diese Lektion verlassen haben. Setzen Sie sie dort "
      "fort, oder beginnen Sie hier neu.",
      "Die Lektion konnte nicht geladen werden: {message}."}},
    {"es",
     "Español",
     {"Empezar de nuevo",
      "Guardar un registro",
      "Detener",
      "Seguir",
      "Continuar con la lección",
      "Su respuesta (Intro la envía)",
      "Lo que dice la lección «{title}»",
      "La lección se está cargando. Si esto no cambia, el navegador no ejecuta scripts en esta "
      "página: ábrala en un navegador con JavaScript activado.",
      "Este archivo de lección está dañado o incompleto, así que la lección no puede empezar. "
      "Pida el archivo de nuevo, o descárguelo de nuevo.",
      "una respuesta",
      "{n} respuestas",
      "Esta lección se dejó el {when} después de {count}. ¿Seguir desde ahí, o empezar de "
      "nuevo?",
      "{name} dejó esta lección el {when} después de {count}. ¿Seguir desde ahí, o empezar de "
      "nuevo?",
      "¿Seguir, o empezar de nuevo?",
      "¿Empezar desde el principio? Se perderán las respuestas dadas hasta ahora.",
      "Escriba su respuesta y pulse Intro.",
      "Escriba un número entero, por ejemplo 12.",
      "La lección está ocupada. Detener la termina.",
      "La lección ha terminado.",
      "La lección ha terminado: acabó con un error.",
      "Detenida: la lección no llegó a su final.",
      "La lección no pudo continuar ({message}). Empiece de nuevo, o vuelva a abrir la página.",
      "(El final de la lección.)",
      "(La lección ha terminado con un error.)",
      "(detenida)",
      "Guardando el registro…",
      "El registro se ha guardado como {file}. Entrégueselo a su profesor.",
      "No se pudo guardar ningún registro: {message}.",
      "Sus resultados no se están enviando a la plataforma de aprendizaje: la lección funciona "
      "como una página sencilla.",
      "Sus respuestas son demasiadas para que la plataforma las guarde: solo podrá seguir con "
      "esta lección en este ordenador.",
      "Sus respuestas anteriores eran demasiadas para que la plataforma las guardara: están en "
      "el ordenador donde dejó esta lección. Siga allí, o empiece de nuevo aquí.",
      "No se pudo cargar la lección: {message}."}},
    {"it",
     "Italiano",
     {"Ricomincia",
      "Salva un registro",
      "Ferma",
      "Continua",
      "Prosegui la lezione",
      "La tua risposta (Invio la invia)",
      "Che cosa dice la lezione «{title}»",
      "La lezione si sta caricando. Se questo messaggio resta, il browser non esegue script in "
      "questa pagina: aprila in un browser con JavaScript attivo.",
      "Questo file della lezione è danneggiato o incompleto, quindi la lezione non può "
      "cominciare. Chiedi di nuovo il file, o scaricalo di nuovo.",
      "una risposta",
      "{n} risposte",
      "Questa lezione è stata lasciata il {when} dopo {count}. Continuare da lì, o "
      "ricominciare?",
      "{name} ha lasciato questa lezione il {when} dopo {count}. Continuare da lì, o "
      "ricominciare?",
      "Continuare, o ricominciare?",
      "Ricominciare dall’inizio? Le risposte date finora andranno perse.",
      "Scrivi la tua risposta, poi premi Invio.",
      "Scrivi un numero intero, per esempio 12.",
      "La lezione è occupata. Ferma la termina.",
      "La lezione è finita.",
      "La lezione è finita: si è conclusa con un errore.",
      "Fermata: la lezione non è arrivata alla fine.",
      "La lezione non ha potuto continuare ({message}). Ricomincia, o riapri la pagina.",
      "(La fine della lezione.)",
      "(La lezione si è conclusa con un errore.)",
      "(fermata)",
      "Salvataggio del registro…",
      "Il registro è salvato come {file}. Consegnalo al tuo insegnante.",
      "Non è stato possibile salvare alcun registro: {message}.",
      "I tuoi risultati non vengono comunicati alla piattaforma di apprendimento: la lezione "
      "funziona come una semplice pagina.",
      "Le tue risposte sono troppe perché la piattaforma le conservi: potrai continuare questa "
      "lezione solo su questo computer.",
      "Le tue risposte precedenti erano troppe perché la piattaforma le conservasse: sono sul "
      "computer dove hai lasciato questa lezione. Continua lì, oppure ricomincia qui.",
      "Non è stato possibile caricare la lezione: {message}."}},
    {"nl",
     "Nederlands",
     {"Opnieuw beginnen",
      "Verslag opslaan",
      "Stoppen",
      "Verdergaan",
      "Doorgaan met de les",
      "Uw antwoord (Enter verstuurt het)",
      "Wat de les ‘{title}’ zegt",
      "De les wordt geladen. Blijft dit staan, dan voert de browser op deze pagina geen scripts "
      "uit: open haar in een browser waarin JavaScript aan staat.",
      "Dit lesbestand is beschadigd of onvolledig, dus de les kan niet beginnen. Vraag het "
      "bestand opnieuw, of download het opnieuw.",
      "één antwoord",
      "{n} antwoorden",
      "Deze les is op {when} verlaten na {count}. Vanaf daar verdergaan, of opnieuw beginnen?",
      "{name} heeft deze les op {when} verlaten na {count}. Vanaf daar verdergaan, of opnieuw "
      "beginnen?",
      "Verdergaan, of opnieuw beginnen?",
      "Opnieuw beginnen vanaf het begin? De antwoorden die tot nu toe zijn gegeven, gaan "
      "verloren.",
      "Typ uw antwoord en druk dan op Enter.",
      "Typ een geheel getal, zoals 12.",
      "De les is bezig. Stoppen beëindigt haar.",
      "De les is afgelopen.",
      "De les is afgelopen: ze eindigde met een fout.",
      "Gestopt: de les is niet aan haar einde gekomen.",
      "De les kon niet verder ({message}). Begin opnieuw, of open de pagina opnieuw.",
      "(Het einde van de les.)",
      "(De les is met een fout geëindigd.)",
      "(gestopt)",
      "Het verslag wordt opgeslagen…",
      "Het verslag is opgeslagen als {file}. Geef het aan uw docent.",
      "Er kon geen verslag worden opgeslagen: {message}.",
      "Uw resultaten worden niet aan het leerplatform doorgegeven: de les werkt als een gewone "
      "pagina.",
      "Uw antwoorden zijn te veel voor het leerplatform om te bewaren: u kunt deze les alleen "
      "op deze computer voortzetten.",
      "Uw eerdere antwoorden waren te veel voor het leerplatform om te bewaren: ze staan op de "
      "computer waar u deze les verliet. Ga daar verder, of begin hier opnieuw.",
      "De les kon niet worden geladen: {message}."}},
    {"pt",
     "Português",
     {"Começar de novo",
      "Guardar um registo",
      "Parar",
      "Continuar",
      "Prosseguir com a lição",
      "A sua resposta (Enter envia-a)",
      "O que diz a lição «{title}»",
      "A lição está a carregar. Se isto ficar assim, o navegador não executa scripts nesta "
      "página: abra-a num navegador com JavaScript ativado.",
      "Este ficheiro de lição está danificado ou incompleto, por isso a lição não pode começar. "
      "Peça o ficheiro outra vez, ou descarregue-o outra vez.",
      "uma resposta",
      "{n} respostas",
      "Esta lição foi deixada em {when} depois de {count}. Continuar a partir daí, ou começar "
      "de novo?",
      "{name} deixou esta lição em {when} depois de {count}. Continuar a partir daí, ou começar "
      "de novo?",
      "Continuar, ou começar de novo?",
      "Começar de novo desde o início? As respostas dadas até agora perdem-se.",
      "Escreva a sua resposta e carregue em Enter.",
      "Escreva um número inteiro, como 12.",
      "A lição está ocupada. Parar termina-a.",
      "A lição terminou.",
      "A lição terminou: acabou com um erro.",
      "Parada: a lição não chegou ao fim.",
      "A lição não pôde continuar ({message}). Comece de novo, ou abra a página outra vez.",
      "(O fim da lição.)",
      "(A lição terminou com um erro.)",
      "(parada)",
      "A guardar o registo…",
      "O registo foi guardado como {file}. Entregue-o ao seu professor.",
      "Não foi possível guardar um registo: {message}.",
      "Os seus resultados não estão a ser comunicados à plataforma de aprendizagem: a lição "
      "funciona como uma página simples.",
      "As suas respostas são demasiadas para a plataforma as guardar: só poderá continuar esta "
      "lição neste computador.",
      "As suas respostas anteriores eram demasiadas para a plataforma as guardar: estão no "
      "computador onde deixou esta lição. Continue lá, ou recomece aqui.",
      "Não foi possível carregar a lição: {message}."}},
};

// Finds a row by comparing the whole code exactly, case included: "fr" is found, "FR" and "fr-CA"
// are not. Callers holding a browser-style tag have to pass it through interface_language first.
// The result is null for an unknown code, so each caller tests it before use.
const language* find_language(std::string_view code) {
  // Taken by reference because the address of the row is returned: a copy made for the loop would
  // be gone by the time the caller looked at it.
  for (const language& l : LANGUAGES) {
    // The first match wins, so a second row with the same code would still appear in the language
    // lists but its texts would never be found.
    if (code == l.code) return &l;
  }
  return nullptr;
}

}  // namespace

// The codes in table order. The vector is the caller's own, but its elements are views of the
// table's literals, so they outlive the vector and need no copying.
std::vector<std::string_view> interface_languages() {
  std::vector<std::string_view> codes;
  for (const language& l : LANGUAGES) codes.emplace_back(l.code);
  return codes;
}

// The braces pass two iterators, not two elements: an iterator over KEYS does not convert to a
// string_view, so the vector's range constructor is chosen and makes one view from each key. The
// keys keep their order, which is also the order of the members in interface_texts_json.
std::vector<std::string_view> interface_keys() { return {KEYS.begin(), KEYS.end()}; }

// Reduces a language tag to a code that the table has: "de-AT" becomes "de" and "PT-br" becomes
// "pt". A language without a row gives an empty view, with no default put in its place, so the
// choice of a fallback stays with the caller. Only "-" ends the primary part; "en_US" is looked up
// as "en_us" and is not found.
std::string_view interface_language(std::string_view code) {
  std::string primary;
  // Without a "-", find returns npos and substr then takes the whole code. An empty code, or one
  // that begins with "-", leaves `primary` empty, which matches no row.
  for (char c : code.substr(0, code.find('-'))) primary += ascii_lower(c);
  const language* l = find_language(primary);
  // The view is made from the row's code and not from `primary`, although the two are equal here:
  // `primary` is destroyed on return and a view of it would dangle.
  return l != nullptr ? std::string_view(l->code) : std::string_view();
}

// Looks up one text by language and key, both matched exactly. An empty view can mean an unknown
// language, an unknown key or a text that is absent from its row; the caller cannot tell these
// apart. Parts such as {n} come back unreplaced.
std::string_view interface_text(std::string_view code, std::string_view key) {
  const language* l = find_language(code);
  // Has to come before the loop, which reads the row through `l` without testing it again.
  if (l == nullptr) return {};
  // The index found in KEYS is the index of the text, so a linear search over the keys is all that
  // is needed. Key "save" matches at i = 1 and text[1] is returned, "Guardar un registro" for
  // "es".
  for (size_t i = 0; i < KEYS.size(); i++) {
    // The null test matters because a string_view may not be built from a null pointer: it would
    // measure the length by reading through it. A row that stops short thus yields an empty text.
    if (key == KEYS[i]) return l->text[i] != nullptr ? l->text[i] : "";
  }
  // Reached only when no key matched.
  return {};
}

// Builds an array with one object for each row, in table order, beginning
// [{"code":"en","name":"English"},{"code":"fr", and so on. The names are in the languages
// themselves, so a reader can recognise their own whatever language the page is in.
std::string interface_languages_json() {
  std::string json = "[";
  for (const language& l : LANGUAGES) {
    // The size serves as the test for the first element: it is 1 while the string holds only "[",
    // and larger once an object has been added. The opening text must therefore stay one character
    // long, or a comma would come before the first object.
    if (json.size() > 1) json += ',';
    json += "{\"code\":";
    // Only the member names are quoted by hand here. The value's quotation marks and any escapes
    // are left to append_json_string, so none may be added around the call.
    append_json_string(json, l.code);
    json += ",\"name\":";
    append_json_string(json, l.name);
    json += '}';
  }
  return json + "]";
}

// Builds one object that maps each key to its text in the given language, in the order of KEYS,
// beginning {"again":"Start again","save":"Save a record" for "en". The code is matched exactly,
// as in interface_text, so a tag with a region has to go through interface_language first.
std::string interface_texts_json(std::string_view code) {
  const language* l = find_language(code);
  std::string json = "{";
  // The null test is part of the loop condition: for an unknown language the body never runs and
  // the result is "{}", which is still a valid object. It has to stay in front of any use of `l`
  // in the body.
  for (size_t i = 0; l != nullptr && i < KEYS.size(); i++) {
    // The index can decide about the comma because each pass writes exactly one member; a pass
    // that skipped its key would upset this.
    if (i > 0) json += ',';
    append_json_string(json, KEYS[i]);
    json += ':';
    // The texts need JSON escaping, not just quotes around them: the English "screenLabel" itself
    // contains quotation marks. A null text is written as an empty string instead of being left
    // out, so the object has the same keys for every language in the table.
    append_json_string(json, l->text[i] != nullptr ? l->text[i] : "");
  }
  return json + "}";
}

}  // namespace pilot::learner
