<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>BoardApply</name>
    <message>
        <source>%1 of the %2 bytes of the start-up went to the driver, the rest was not sent</source>
        <translation>%1 der %2 Bytes der Einrichtung gingen an den Treiber, der Rest wurde nicht gesendet</translation>
    </message>
    <message>
        <source>all %1 bytes of the start-up went to the driver, which did not hand them all to the line</source>
        <translation>alle %1 Bytes der Einrichtung gingen an den Treiber, der sie nicht alle an die Leitung weitergab</translation>
    </message>
    <message>
        <source>%1 is not taking data (%2): %3.</source>
        <translation>%1 nimmt keine Daten an (%2): %3.</translation>
    </message>
    <message>
        <source>%1 went away (%2): %3.</source>
        <translation>%1 ist verschwunden (%2): %3.</translation>
    </message>
    <message>
        <source>the board on %1 is set up</source>
        <translation>das Board an %1 ist eingerichtet</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>tonvale: %1; see --help
</source>
        <translation>tonvale: %1; siehe --help
</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>
Qt&apos;s own options, passed on to Qt:
</source>
        <translation>
Qts eigene Optionen, an Qt weitergereicht:
</translation>
    </message>
    <message>
        <source>Three-band equalizer for the FPGA audio processor on a serial port.
Asks for the COM port at start unless --port names it;
TONVALE_COMn=PATH names the device of COMn. While a window
holds COMn, a second start for COMn hands it its preset&apos;s
gains (or, with --apply, the set-up again) and ends.</source>
        <translation>Dreiband-Equalizer für den FPGA-Audioprozessor an einer seriellen
Schnittstelle. Fragt beim Start nach dem COM-Anschluss, sofern
--port ihn nicht nennt; TONVALE_COMn=PFAD nennt das Gerät von
COMn. Solange ein Fenster COMn hält, übergibt ihm ein zweiter
Start für COMn die Verstärkungen seines Presets (oder, mit
--apply, die erneute Einrichtung) und endet.</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Zeigt diese Hilfe an und beendet das Programm.</translation>
    </message>
    <message>
        <source>Opens COMn at start without asking (%1).</source>
        <translation>Öffnet COMn beim Start ohne Rückfrage (%1).</translation>
    </message>
    <message>
        <source>Starts with the band gains of preset FILE.</source>
        <translation>Startet mit den Verstärkungen aus dem Preset FILE.</translation>
    </message>
    <message>
        <source>Starts with the band gains fitted to another tool&apos;s
equalizer FILE (filter lines, a graphic curve or a
JSON preset); prints the gains and how close they come.</source>
        <translation>Startet mit den Verstärkungen, angepasst an den Equalizer
FILE eines anderen Werkzeugs (Filterzeilen, grafische
Kurve oder JSON-Preset); gibt sie und die Abweichung aus.</translation>
    </message>
    <message>
        <source>Sets the board on --port up and exits, with no window:
the start-up with the preset&apos;s gains, or 0 dB. A window
that holds the port is asked to do it instead.</source>
        <translation>Richtet das Board an --port ein und endet, ohne Fenster:
Einrichtung mit den Verstärkungen des Presets, sonst 0 dB.
Hält ein Fenster den Anschluss, erledigt es das.</translation>
    </message>
    <message>
        <source>With --apply: mutes the board after its start-up.</source>
        <translation>Mit --apply: schaltet das Board nach der Einrichtung stumm.</translation>
    </message>
    <message>
        <source>Usage: tonvale [options]</source>
        <translation>Aufruf: tonvale [Optionen]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 ist mehr als einmal angegeben</translation>
    </message>
    <message>
        <source>--port &apos;%1&apos; is not a port name: %2</source>
        <translation>--port &apos;%1&apos; ist kein Anschlussname: %2</translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation>--%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--preset and --fit both give the start&apos;s gains; name one</source>
        <translation>--preset und --fit geben beide die Verstärkungen für den Start an; nennen Sie eines</translation>
    </message>
    <message>
        <source>--apply needs --port COMn</source>
        <translation>--apply braucht --port COMn</translation>
    </message>
    <message>
        <source>--mute goes with --apply</source>
        <translation>--mute gehört zu --apply</translation>
    </message>
</context>
<context>
    <name>FitImport</name>
    <message>
        <source>%1, fitted to the three bands:
  %2</source>
        <translation>%1, an die drei Bänder angepasst:
  %2</translation>
    </message>
    <message>
        <source>A preset of the board&apos;s own bands: loaded as it stands, not fitted</source>
        <translation>Ein Preset mit den Bändern des Boards: so geladen, wie es ist, nicht angepasst</translation>
    </message>
    <message>
        <source>100 Hz to 10 kHz</source>
        <translation>100 Hz bis 10 kHz</translation>
    </message>
    <message>
        <source>20 Hz to 20 kHz</source>
        <translation>20 Hz bis 20 kHz</translation>
    </message>
    <message>
        <source>Channel used: %1</source>
        <translation>Verwendeter Kanal: %1</translation>
    </message>
    <message>
        <source>Left out: %1</source>
        <translation>Weggelassen: %1</translation>
    </message>
    <message>
        <source>%1: RMS %L2 dB, at most %L3 dB off</source>
        <translation>%1: RMS %L2 dB, höchstens %L3 dB daneben</translation>
    </message>
</context>
<context>
    <name>FitSource</name>
    <message>
        <source>a low-pass</source>
        <translation>ein Tiefpass</translation>
    </message>
    <message>
        <source>a high-pass</source>
        <translation>ein Hochpass</translation>
    </message>
    <message>
        <source>a band-pass</source>
        <translation>ein Bandpass</translation>
    </message>
    <message>
        <source>a notch</source>
        <translation>ein Kerbfilter</translation>
    </message>
    <message>
        <source>an all-pass</source>
        <translation>ein Allpass</translation>
    </message>
    <message>
        <source>%1 filter (%2) cannot be made of the three peaking bands</source>
        <translation>%1 (%2) lässt sich nicht aus den drei Glockenfiltern bilden</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; has a decimal comma; write %3</source>
        <translation>%1 „%2“ hat ein Dezimalkomma; schreiben Sie %3</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>the frequency %1 Hz is not between 0 and 24000 Hz</source>
        <translation>die Frequenz %1 Hz liegt nicht zwischen 0 und 24000 Hz</translation>
    </message>
    <message>
        <source>the gain %1 dB is beyond +-60 dB</source>
        <translation>die Verstärkung %1 dB liegt jenseits von +-60 dB</translation>
    </message>
    <message>
        <source>the Q must be above 0</source>
        <translation>die Güte Q muss größer als 0 sein</translation>
    </message>
    <message>
        <source>the bandwidth</source>
        <translation>die Bandbreite</translation>
    </message>
    <message>
        <source>the frequency</source>
        <translation>die Frequenz</translation>
    </message>
    <message>
        <source>the gain</source>
        <translation>die Verstärkung</translation>
    </message>
    <message>
        <source>the Q</source>
        <translation>die Güte Q</translation>
    </message>
    <message>
        <source>the slope</source>
        <translation>die Flankensteilheit</translation>
    </message>
    <message>
        <source>there is an unexpected &quot;%1&quot;</source>
        <translation>da steht ein unerwartetes „%1“</translation>
    </message>
    <message>
        <source>a number is missing after %1</source>
        <translation>nach %1 fehlt eine Zahl</translation>
    </message>
    <message>
        <source>expected ON or OFF, found &quot;%1&quot;</source>
        <translation>erwartet war ON oder OFF, gefunden „%1“</translation>
    </message>
    <message>
        <source>the filter type is missing</source>
        <translation>der Filtertyp fehlt</translation>
    </message>
    <message>
        <source>the filter type is %1, but the fit takes only PK, LS/LSC and HS/HSC</source>
        <translation>der Filtertyp ist %1, die Anpassung nimmt aber nur PK, LS/LSC und HS/HSC</translation>
    </message>
    <message>
        <source>the gain is missing</source>
        <translation>die Verstärkung fehlt</translation>
    </message>
    <message>
        <source>the frequency is missing</source>
        <translation>die Frequenz fehlt</translation>
    </message>
    <message>
        <source>the Q is missing</source>
        <translation>die Güte Q fehlt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a frequency and a gain</source>
        <translation>„%1“ ist nicht Frequenz und Verstärkung</translation>
    </message>
    <message>
        <source>the frequency %1 Hz does not come after the one before it</source>
        <translation>die Frequenz %1 Hz liegt nicht über der vorigen</translation>
    </message>
    <message>
        <source>the curve has no points</source>
        <translation>die Kurve hat keine Punkte</translation>
    </message>
    <message>
        <source>the preamp of %1 dB (the board has none)</source>
        <translation>die Vorverstärkung von %1 dB (das Board hat keine)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a filter line</source>
        <translation>„%1“ ist keine Filterzeile</translation>
    </message>
    <message>
        <source>the file holds no filter line</source>
        <translation>die Datei enthält keine Filterzeile</translation>
    </message>
    <message>
        <source>the preamp is not a gain in dB</source>
        <translation>die Vorverstärkung ist keine Angabe in dB</translation>
    </message>
    <message>
        <source>the preamp</source>
        <translation>die Vorverstärkung</translation>
    </message>
    <message>
        <source>there is a second graphic curve</source>
        <translation>da ist eine zweite grafische Kurve</translation>
    </message>
    <message>
        <source>channel %1 (the fit uses channel %2)</source>
        <translation>Kanal %1 (die Anpassung verwendet Kanal %2)</translation>
    </message>
    <message>
        <source>the %1</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>the %1 is missing or not a number</source>
        <translation>„%1“ fehlt oder ist keine Zahl</translation>
    </message>
    <message>
        <source>the band type is &quot;%1&quot;, but the fit takes only bells and shelves</source>
        <translation>der Bandtyp ist „%1“, die Anpassung nimmt aber nur Glocken- und Kuhschwanzfilter</translation>
    </message>
    <message>
        <source>the JSON is not valid at byte %1 (%2)</source>
        <translation>das JSON ist bei Byte %1 ungültig (%2)</translation>
    </message>
    <message>
        <source>the JSON holds no equalizer bands</source>
        <translation>das JSON enthält keine Equalizer-Bänder</translation>
    </message>
    <message>
        <source>in band %1, %2</source>
        <translation>in Band %1: %2</translation>
    </message>
    <message>
        <source>the right channel (the fit uses the left)</source>
        <translation>der rechte Kanal (die Anpassung verwendet den linken)</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>it did not answer</source>
        <translation>es hat nicht geantwortet</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>länger als %1 Bytes</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>kein JSON-Objekt</translation>
    </message>
    <message>
        <source>version %1, not %2</source>
        <translation>Version %1, nicht %2</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>no request that this version knows</source>
        <translation>keine Anfrage, die diese Version kennt</translation>
    </message>
    <message>
        <source>mute is not true or false</source>
        <translation>mute ist weder true noch false</translation>
    </message>
    <message>
        <source>gains are not three tenths of a dB from -120 to 120</source>
        <translation>gains sind nicht drei Zehntel-dB-Werte von -120 bis 120</translation>
    </message>
    <message>
        <source>the window&apos;s answer is %1</source>
        <translation>die Antwort des Fensters lautet %1</translation>
    </message>
    <message>
        <source>%1 is not a folder of this user&apos;s that only it may enter</source>
        <translation>%1 ist kein Ordner dieses Benutzers, den nur er betreten darf</translation>
    </message>
    <message>
        <source>%1 is not a socket of this user&apos;s; left alone</source>
        <translation>%1 ist kein Socket dieses Benutzers; unberührt gelassen</translation>
    </message>
    <message>
        <source>another window answers at %1</source>
        <translation>unter %1 antwortet ein anderes Fenster</translation>
    </message>
    <message>
        <source>USERNAME is not set</source>
        <translation>USERNAME ist nicht gesetzt</translation>
    </message>
</context>
<context>
    <name>LastGains</name>
    <message>
        <source>the last gains in %1 were not used: %2</source>
        <translation>die letzten Verstärkungen in %1 wurden nicht verwendet: %2</translation>
    </message>
    <message>
        <source>the last gains could not be kept in %1: %2</source>
        <translation>die letzten Verstärkungen konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>LineStatus</name>
    <message>
        <source>%1 could not be opened.

%2</source>
        <translation>%1 konnte nicht geöffnet werden.

%2</translation>
    </message>
    <message>
        <source>%1 is open, but %2.</source>
        <translation>%1 ist geöffnet, aber %2.</translation>
    </message>
    <message>
        <source>%1 - no port</source>
        <translation>%1 - kein Anschluss</translation>
    </message>
    <message>
        <source>%1 - %2 not taking data</source>
        <translation>%1 - %2 nimmt keine Daten an</translation>
    </message>
    <message>
        <source>%1 - %2 gone, waiting for it</source>
        <translation>%1 - %2 weg, warte darauf</translation>
    </message>
    <message>
        <source>%1 - %2 lost, choose a port</source>
        <translation>%1 - %2 verloren, Anschluss wählen</translation>
    </message>
    <message>
        <source>%1 went away for good: %2.

Choose a port again with Select port... (%3).</source>
        <translation>%1 ist endgültig verschwunden: %2.

Wählen Sie erneut einen Anschluss mit Anschluss wählen... (%3).</translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
    <message>
        <source>the file holds binary data at byte %1</source>
        <translation>die Datei enthält Binärdaten bei Byte %1</translation>
    </message>
    <message>
        <source>the file starts as UTF-16 but is not</source>
        <translation>die Datei beginnt als UTF-16, ist es aber nicht</translation>
    </message>
    <message>
        <source>the file is UTF-16 without a byte-order mark</source>
        <translation>die Datei ist UTF-16 ohne Byte-Order-Mark</translation>
    </message>
    <message>
        <source>there are characters that are not UTF-8 outside a comment</source>
        <translation>außerhalb eines Kommentars stehen Zeichen, die kein UTF-8 sind</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; has a decimal comma; presets write %3</source>
        <translation>%1 „%2“ hat ein Dezimalkomma; Presets schreiben %3</translation>
    </message>
    <message>
        <source>%1 is missing at the end of the line</source>
        <translation>%1 fehlt am Ende der Zeile</translation>
    </message>
    <message>
        <source>expected %1, found &quot;%2&quot;</source>
        <translation>erwartet war %1, gefunden „%2“</translation>
    </message>
    <message>
        <source>the Q</source>
        <translation>die Güte Q</translation>
    </message>
    <message>
        <source>the BW/60</source>
        <translation>die Bandbreite BW/60</translation>
    </message>
    <message>
        <source>Oct after BW</source>
        <translation>Oct nach BW</translation>
    </message>
    <message>
        <source>the BW Oct</source>
        <translation>die Bandbreite BW Oct</translation>
    </message>
    <message>
        <source>the Q is %1</source>
        <translation>die Güte Q ist %1</translation>
    </message>
    <message>
        <source>%1 %2 is no bandwidth</source>
        <translation>%1 %2 ist keine Bandbreite</translation>
    </message>
    <message>
        <source>%1 %2 is Q %3</source>
        <translation>%1 %2 ist Q %3</translation>
    </message>
    <message>
        <source>the frequency</source>
        <translation>die Frequenz</translation>
    </message>
    <message>
        <source>Hz after the frequency</source>
        <translation>Hz nach der Frequenz</translation>
    </message>
    <message>
        <source>the gain</source>
        <translation>die Verstärkung</translation>
    </message>
    <message>
        <source>dB after the gain</source>
        <translation>dB nach der Verstärkung</translation>
    </message>
    <message>
        <source>the slope</source>
        <translation>die Flankensteilheit</translation>
    </message>
    <message>
        <source>there is an unexpected &quot;%1&quot; after the Q</source>
        <translation>nach der Güte Q steht ein unerwartetes „%1“</translation>
    </message>
    <message>
        <source>there is no band at %1 Hz; the bands are at %2, %3 and %4 Hz</source>
        <translation>bei %1 Hz liegt kein Band; die Bänder liegen bei %2, %3 und %4 Hz</translation>
    </message>
    <message>
        <source>%1, but every band has Q %2</source>
        <translation>%1, aber jedes Band hat Q %2</translation>
    </message>
    <message>
        <source>the gain %1 dB is outside -%2 to +%2 dB</source>
        <translation>die Verstärkung %1 dB liegt außerhalb von -%2 bis +%2 dB</translation>
    </message>
    <message>
        <source>ON or OFF</source>
        <translation>ON oder OFF</translation>
    </message>
    <message>
        <source>the filter type is missing</source>
        <translation>der Filtertyp fehlt</translation>
    </message>
    <message>
        <source>the filter type is %1, but the board has only peaking (PK) filters</source>
        <translation>der Filtertyp ist %1, das Board hat aber nur Glockenfilter (PK)</translation>
    </message>
    <message>
        <source>the preamp</source>
        <translation>die Vorverstärkung</translation>
    </message>
    <message>
        <source>dB after the preamp</source>
        <translation>dB nach der Vorverstärkung</translation>
    </message>
    <message>
        <source>there is an unexpected &quot;%1&quot; after the preamp</source>
        <translation>nach der Vorverstärkung steht ein unerwartetes „%1“</translation>
    </message>
    <message>
        <source>there is a preamp other than 0 dB, but the board has none</source>
        <translation>da ist eine Vorverstärkung ungleich 0 dB, das Board hat aber keine</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a filter line</source>
        <translation>„%1“ ist keine Filterzeile</translation>
    </message>
    <message>
        <source>the file holds no filter line</source>
        <translation>die Datei enthält keine Filterzeile</translation>
    </message>
    <message>
        <source>there is a second channel, %1, after %2, but the board plays one</source>
        <translation>nach %2 kommt ein zweiter Kanal, %1, das Board spielt aber nur einen</translation>
    </message>
    <message>
        <source>there is a second filter at %1 Hz; the first is on line %2</source>
        <translation>bei %1 Hz steht ein zweites Filter; das erste steht in Zeile %2</translation>
    </message>
    <message>
        <source>on line %1</source>
        <translation>in Zeile %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (&quot;%2&quot;), %3</source>
        <translation>%1 („%2“): %3</translation>
    </message>
    <message>
        <source>The preset %1 was not loaded: %2</source>
        <translation>Das Preset %1 wurde nicht geladen: %2</translation>
    </message>
    <message>
        <source>this is a folder, not a file</source>
        <translation>das ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>this is not a regular file</source>
        <translation>das ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is larger than %1 KiB, more than any preset</source>
        <translation>die Datei ist größer als %1 KiB, mehr als jedes Preset</translation>
    </message>
</context>
<context>
    <name>SecondStart</name>
    <message>
        <source>the window took the preset&apos;s gains</source>
        <translation>das Fenster hat die Verstärkungen des Presets übernommen</translation>
    </message>
    <message>
        <source>the window set the board up again</source>
        <translation>das Fenster hat das Board neu eingerichtet</translation>
    </message>
    <message>
        <source>the window came to the front</source>
        <translation>das Fenster ist nach vorn gekommen</translation>
    </message>
    <message>
        <source>%1 is held by a Tonvale window, and the hand-over to it failed: %2</source>
        <translation>%1 wird von einem Tonvale-Fenster gehalten, und die Übergabe an es ist gescheitert: %2</translation>
    </message>
    <message>
        <source>%1 is held by a Tonvale window: %2</source>
        <translation>%1 wird von einem Tonvale-Fenster gehalten: %2</translation>
    </message>
</context>
<context>
    <name>StartGains</name>
    <message>
        <source>%1 was not fitted to the three bands: %2</source>
        <translation>%1 wurde nicht an die drei Bänder angepasst: %2</translation>
    </message>
</context>
<context>
    <name>UserFiles</name>
    <message>
        <source>Tonvale saves through a temporary file in the same folder, and that folder is not writable</source>
        <translation>Tonvale speichert über eine temporäre Datei im selben Ordner, und dieser Ordner ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot be checked: %1</source>
        <translation>kann nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>is %1</source>
        <translation>ist %1</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; Tonvale does not save through it</source>
        <translation>%1 ist ein Link, den ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat; Tonvale speichert nicht über ihn</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 ist %2</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>Systemfehler %1</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <source>tonvale: the settings file %1 %2; running without stored settings
</source>
        <translation>tonvale: die Einstellungsdatei %1 %2; es geht ohne gespeicherte Einstellungen weiter
</translation>
    </message>
</context>
<context>
    <name>tonvale::TCompareActions</name>
    <message>
        <source>Compare A/B</source>
        <translation>A/B-Vergleich</translation>
    </message>
    <message>
        <source>Switch to %1</source>
        <translation>Umschalten auf %1</translation>
    </message>
    <message>
        <source>Copy %1 to %2</source>
        <translation>%1 nach %2 kopieren</translation>
    </message>
</context>
<context>
    <name>tonvale::TCompareSlots</name>
    <message>
        <source>Setting %1 playing</source>
        <translation>Es spielt Einstellung %1</translation>
    </message>
</context>
<context>
    <name>tonvale::TFitPanel</name>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Fit preview</source>
        <translation>Vorschau der Anpassung</translation>
    </message>
</context>
<context>
    <name>tonvale::TGainBox</name>
    <message>
        <source>Taken as %1</source>
        <translation>Übernommen als %1</translation>
    </message>
    <message>
        <source>Type a gain in dB</source>
        <translation>Verstärkung in dB eingeben</translation>
    </message>
    <message>
        <source>Not a number</source>
        <translation>Keine Zahl</translation>
    </message>
    <message>
        <source>Not a number: the decimal sign is &quot;%1&quot;</source>
        <translation>Keine Zahl: Das Dezimalzeichen ist „%1“</translation>
    </message>
    <message>
        <source>Unclear: write the decimal sign as &quot;%1&quot;</source>
        <translation>Unklar: Schreiben Sie das Dezimalzeichen als „%1“</translation>
    </message>
    <message>
        <source>Outside %1 to %2 dB</source>
        <translation>Außerhalb von %1 bis %2 dB</translation>
    </message>
</context>
<context>
    <name>tonvale::TGainsDialog</name>
    <message>
        <source>%1 gain</source>
        <translation>Verstärkung %1</translation>
    </message>
    <message>
        <source>Set gains</source>
        <translation>Verstärkungen eingeben</translation>
    </message>
</context>
<context>
    <name>tonvale::THeadroomStrip</name>
    <message>
        <source>peak %1%2 dB at %3</source>
        <translation>Spitze %1%2 dB bei %3</translation>
    </message>
    <message>
        <source>The board has no preamp: a boost this large may clip at the codec.</source>
        <translation>Das Board hat keine Vorverstärkung: Eine so große Anhebung kann den Codec übersteuern.</translation>
    </message>
    <message>
        <source>peak %1 dB</source>
        <translation>Spitze %1 dB</translation>
    </message>
</context>
<context>
    <name>tonvale::THistoryActions</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>tonvale::TLastGains</name>
    <message>
        <source>Restore last gains</source>
        <translation>Letzte Verstärkungen wiederherstellen</translation>
    </message>
    <message>
        <source>Start with the last gains</source>
        <translation>Mit den letzten Verstärkungen starten</translation>
    </message>
</context>
<context>
    <name>tonvale::TPresetActions</name>
    <message>
        <source>Presets (*.txt);;All files (*)</source>
        <translation>Presets (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Equalizer files (*.txt *.json);;All files (*)</source>
        <translation>Equalizer-Dateien (*.txt *.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Preset speichern...</translation>
    </message>
    <message>
        <source>Load preset...</source>
        <translation>Preset laden...</translation>
    </message>
    <message>
        <source>Import and fit...</source>
        <translation>Importieren und anpassen...</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Preset speichern</translation>
    </message>
    <message>
        <source>Load preset</source>
        <translation>Preset laden</translation>
    </message>
    <message>
        <source>Import and fit</source>
        <translation>Importieren und anpassen</translation>
    </message>
    <message>
        <source>The preset could not be saved to %1.

%2</source>
        <translation>Das Preset konnte nicht unter %1 gespeichert werden.

%2</translation>
    </message>
    <message>
        <source>Load preset %1</source>
        <translation>Preset %1 laden</translation>
    </message>
    <message>
        <source>The gains in %1 could not be restored: %2</source>
        <translation>Die Verstärkungen in %1 konnten nicht wiederhergestellt werden: %2</translation>
    </message>
    <message>
        <source>Import and fit %1</source>
        <translation>%1 importieren und anpassen</translation>
    </message>
    <message>
        <source>

Fit it to the three bands?</source>
        <translation>

An die drei Bänder anpassen?</translation>
    </message>
</context>
<context>
    <name>tonvale::TRecentPresets</name>
    <message>
        <source>Recent presets</source>
        <translation>Zuletzt verwendete Presets</translation>
    </message>
    <message>
        <source>Remove missing files</source>
        <translation>Fehlende Dateien entfernen</translation>
    </message>
</context>
<context>
    <name>tonvale::TResponseWindow</name>
    <message>
        <source>Response - Tonvale</source>
        <translation>Frequenzgang - Tonvale</translation>
    </message>
    <message>
        <source>Dashed: %1 as its own tool plays it; solid: the three bands fitted to it. Nothing is sent before Apply.</source>
        <translation>Gestrichelt: %1, wie sein eigenes Werkzeug es spielt; durchgezogen: die drei daran angepassten Bänder. Vor „Übernehmen“ wird nichts gesendet.</translation>
    </message>
    <message>
        <source>Fit preview - Tonvale</source>
        <translation>Vorschau der Anpassung - Tonvale</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
</context>
<context>
    <name>tonvale::TfrmComSelect</name>
    <message>
        <source>None found</source>
        <translation>Keiner gefunden</translation>
    </message>
    <message>
        <source>No serial port was found. %1</source>
        <translation>Es wurde keine serielle Schnittstelle gefunden. %1</translation>
    </message>
    <message>
        <source>No access</source>
        <translation>Kein Zugriff</translation>
    </message>
    <message>
        <source>No serial port may be opened: %1</source>
        <translation>Keine serielle Schnittstelle darf geöffnet werden: %1</translation>
    </message>
    <message>
        <source>All in use</source>
        <translation>Alle belegt</translation>
    </message>
    <message>
        <source>Every serial port is held by another program: %1</source>
        <translation>Jede serielle Schnittstelle wird von einem anderen Programm gehalten: %1</translation>
    </message>
    <message>
        <source>Select COM Port</source>
        <translation>COM-Anschluss wählen</translation>
    </message>
    <message>
        <source>COM Port</source>
        <translation>Anschluss</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>tonvale::TfrmMain</name>
    <message>
        <source>Mute</source>
        <translation>Stummschalten</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Move It !</source>
        <translation>Wobbeln !</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>%1 to 0 dB</source>
        <translation>%1 auf 0 dB</translation>
    </message>
    <message>
        <source>%1 slider</source>
        <translation>Regler %1</translation>
    </message>
    <message>
        <source>Set gains...</source>
        <translation>Verstärkungen eingeben...</translation>
    </message>
    <message>
        <source>Select port...</source>
        <translation>Anschluss wählen...</translation>
    </message>
    <message>
        <source>Set up the board again</source>
        <translation>Board neu einrichten</translation>
    </message>
    <message>
        <source>Restore last gains</source>
        <translation>Letzte Verstärkungen wiederherstellen</translation>
    </message>
    <message>
        <source>Show response</source>
        <translation>Frequenzgang zeigen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Flat</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>%1 gain</source>
        <translation>Verstärkung %1</translation>
    </message>
    <message>
        <source>Set gains</source>
        <translation>Verstärkungen eingeben</translation>
    </message>
    <message>
        <source>Hand-over</source>
        <translation>Übergabe</translation>
    </message>
    <message>
        <source>the window took it, but its line is not ready: %1</source>
        <translation>das Fenster hat es übernommen, aber seine Leitung ist nicht bereit: %1</translation>
    </message>
    <message>
        <source>Sweep</source>
        <translation>Wobbeln</translation>
    </message>
</context>
</TS>
