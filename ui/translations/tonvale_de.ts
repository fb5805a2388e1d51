<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AudioFile</name>
    <message numerus="yes">
        <source>%1 has %n channel(s): there is no channel %2</source>
        <translation>
            <numerusform>%1 hat %n Kanal: Es gibt keinen Kanal %2</numerusform>
            <numerusform>%1 hat %n Kanäle: Es gibt keinen Kanal %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is a folder, not a recording</source>
        <translation>%1 ist ein Ordner, keine Aufnahme</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB</source>
        <translation>%1 ist größer als %2 MiB</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not an audio file that can be read: %2</source>
        <translation>%1 ist keine lesbare Audiodatei: %2</translation>
    </message>
    <message>
        <source>%1 is longer than %2 seconds</source>
        <translation>%1 ist länger als %2 Sekunden</translation>
    </message>
    <message>
        <source>%1 ends before its %2 samples: %3</source>
        <translation>%1 endet vor seinen %2 Samples: %3</translation>
    </message>
</context>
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
        <source>the board %1 on %2</source>
        <translation>das Board %1 an %2</translation>
    </message>
    <message>
        <source>the board on %1</source>
        <translation>das Board an %1</translation>
    </message>
    <message>
        <source>%1&apos;s last gains could not be kept: %2</source>
        <translation>die letzten Verstärkungen von %1 konnten nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>the device on %1 is no named board; nothing was sent</source>
        <translation>das Gerät an %1 ist kein benanntes Board; nichts wurde gesendet</translation>
    </message>
    <message>
        <source>%1 is set up</source>
        <translation>%1 ist eingerichtet</translation>
    </message>
    <message>
        <source>%1 pulsed its mute three times</source>
        <translation>%1 hat seine Stummschaltung dreimal gepulst</translation>
    </message>
</context>
<context>
    <name>BoardMeasurement</name>
    <message>
        <source>it is shorter than the sweep</source>
        <translation>sie ist kürzer als der Sweep</translation>
    </message>
    <message>
        <source>it stays below %1 dBFS</source>
        <translation>sie bleibt unter %1 dBFS</translation>
    </message>
    <message>
        <source>it clips: turn the level down</source>
        <translation>sie übersteuert: Pegel verringern</translation>
    </message>
    <message>
        <source>no sweep of this length was found in it</source>
        <translation>darin wurde kein Sweep dieser Länge gefunden</translation>
    </message>
    <message>
        <source>The %1 cannot be measured: %2</source>
        <translation>Die %1 kann nicht gemessen werden: %2</translation>
    </message>
    <message>
        <source>%1 kHz</source>
        <translation>%1 kHz</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>from %1 to %2</source>
        <translation>von %1 bis %2</translation>
    </message>
    <message>
        <source>The board plays what it was sent: within %1 dB %2</source>
        <translation>Das Board spielt, was es bekam: innerhalb %1 dB %2</translation>
    </message>
    <message>
        <source>%1 measures %2 dB where %3 dB was sent: %4 dB short</source>
        <translation>%1 misst %2 dB, wo %3 dB gesendet wurden: %4 dB zu wenig</translation>
    </message>
    <message>
        <source>%1 measures %2 dB where %3 dB was sent: %4 dB over</source>
        <translation>%1 misst %2 dB, wo %3 dB gesendet wurden: %4 dB zu viel</translation>
    </message>
    <message>
        <source>The board does not play what it was sent: %1 dB off at %2</source>
        <translation>Das Board spielt nicht, was es bekam: %1 dB daneben bei %2</translation>
    </message>
    <message>
        <source>Sent %1, %2, %3 dB; measured %4, %5, %6 dB. From 50 Hz to 16 kHz: RMS %7 dB, largest %8 dB.</source>
        <translation>Gesendet %1, %2, %3 dB; gemessen %4, %5, %6 dB. Von 50 Hz bis 16 kHz: RMS %7 dB, größte Abweichung %8 dB.</translation>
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
        <source>--mute goes with --apply</source>
        <translation>--mute gehört zu --apply</translation>
    </message>
    <message>
        <source>Writes the measurement&apos;s sweep to FILE (WAV) and exits.</source>
        <translation>Schreibt den Sweep der Messung in FILE (WAV) und endet.</translation>
    </message>
    <message>
        <source>The sweep&apos;s length, 3 to 60 s (10).</source>
        <translation>Die Länge des Sweeps, 3 bis 60 s (10).</translation>
    </message>
    <message>
        <source>Measures the board from REC, a recording of the
sweep through it, against --preset or --gains;
exits 0 within --tolerance, 1 outside it.</source>
        <translation>Misst das Board aus REC, einer Aufnahme des Sweeps
durch es, gegen --preset oder --gains; endet mit 0
innerhalb von --tolerance, sonst mit 1.</translation>
    </message>
    <message>
        <source>With --analyse: the recording made with the board flat.</source>
        <translation>Mit --analyse: die Aufnahme mit linearem Board.</translation>
    </message>
    <message>
        <source>With --analyse: the gains sent, in dB.</source>
        <translation>Mit --analyse: die gesendeten Verstärkungen, in dB.</translation>
    </message>
    <message>
        <source>With --analyse: the dB allowed (0.5).</source>
        <translation>Mit --analyse: die erlaubte Abweichung in dB (0.5).</translation>
    </message>
    <message>
        <source>With --analyse: the channel to read, from 1 (the louder).</source>
        <translation>Mit --analyse: der zu lesende Kanal, ab 1 (der lautere).</translation>
    </message>
    <message>
        <source>With --analyse: the result as JSON.</source>
        <translation>Mit --analyse: das Ergebnis als JSON.</translation>
    </message>
    <message>
        <source>With --analyse: saves the measured curve as a
graphic curve that --fit reads.</source>
        <translation>Mit --analyse: speichert die gemessene Kurve als
grafische Kurve, die --fit liest.</translation>
    </message>
    <message>
        <source>With --analyse: saves the curves as CSV.</source>
        <translation>Mit --analyse: speichert die Kurven als CSV.</translation>
    </message>
    <message>
        <source>--%1 goes with --analyse</source>
        <translation>--%1 gehört zu --analyse</translation>
    </message>
    <message>
        <source>--seconds goes with --measure-signal or --analyse</source>
        <translation>--seconds gehört zu --measure-signal oder --analyse</translation>
    </message>
    <message>
        <source>--measure-signal and --analyse are two runs; name one</source>
        <translation>--measure-signal und --analyse sind zwei Läufe; nennen Sie einen</translation>
    </message>
    <message>
        <source>--seconds &apos;%1&apos; is not 3 to 60</source>
        <translation>--seconds &apos;%1&apos; liegt nicht zwischen 3 und 60</translation>
    </message>
    <message>
        <source>--measure-signal needs a file name</source>
        <translation>--measure-signal braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--analyse and --reference need a file name</source>
        <translation>--analyse und --reference brauchen einen Dateinamen</translation>
    </message>
    <message>
        <source>--analyse needs the gains that were sent: --preset FILE or --gains G1,G2,G3</source>
        <translation>--analyse braucht die gesendeten Verstärkungen: --preset FILE oder --gains G1,G2,G3</translation>
    </message>
    <message>
        <source>--gains &apos;%1&apos; is not three gains from -12 to 12 dB</source>
        <translation>--gains &apos;%1&apos; sind nicht drei Verstärkungen von -12 bis 12 dB</translation>
    </message>
    <message>
        <source>--tolerance &apos;%1&apos; is not 0 to 24 dB</source>
        <translation>--tolerance &apos;%1&apos; liegt nicht zwischen 0 und 24 dB</translation>
    </message>
    <message>
        <source>--channel &apos;%1&apos; is not a channel from 1</source>
        <translation>--channel &apos;%1&apos; ist kein Kanal ab 1</translation>
    </message>
    <message>
        <source>--%1 goes with no measurement</source>
        <translation>--%1 gehört zu keiner Messung</translation>
    </message>
    <message>
        <source>--apply needs --port COMn or --board NAME</source>
        <translation>--apply braucht --port COMn oder --board NAME</translation>
    </message>
    <message>
        <source>tonvale: %1
</source>
        <translation>tonvale: %1
</translation>
    </message>
</context>
<context>
    <name>FilterLines</name>
    <message>
        <source>%1 &quot;%2&quot; has a decimal comma; write %3</source>
        <translation>%1 „%2“ hat ein Dezimalkomma; schreiben Sie %3</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 „%2“ ist keine Zahl</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number a filter can have</source>
        <translation>%1 „%2“ ist keine Zahl, die ein Filter haben kann</translation>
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
        <source>the BW/60</source>
        <translation>die Bandbreite BW/60</translation>
    </message>
    <message>
        <source>the BW Oct</source>
        <translation>die Bandbreite BW Oct</translation>
    </message>
    <message>
        <source>the slope</source>
        <translation>die Flankensteilheit</translation>
    </message>
    <message>
        <source>the decay time</source>
        <translation>die Abklingzeit</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>there is an unexpected &quot;%1&quot;</source>
        <translation>da steht ein unerwartetes „%1“</translation>
    </message>
    <message>
        <source>%1 after %2</source>
        <translation>%1 nach %2</translation>
    </message>
    <message>
        <source>the filter has both %1 and %2, where one width is all it takes</source>
        <translation>das Filter hat %1 und %2, wo eine Breite genügt</translation>
    </message>
    <message>
        <source>ON or OFF</source>
        <translation>ON oder OFF</translation>
    </message>
    <message>
        <source>the filter type &quot;%1&quot; is not a name</source>
        <translation>der Filtertyp „%1“ ist kein Name</translation>
    </message>
    <message>
        <source>the filter type is missing</source>
        <translation>der Filtertyp fehlt</translation>
    </message>
    <message>
        <source>the shelf&apos;s slope</source>
        <translation>die Flankensteilheit des Kuhschwanzfilters</translation>
    </message>
    <message>
        <source>the preamp</source>
        <translation>die Vorverstärkung</translation>
    </message>
    <message>
        <source>there is an unexpected &quot;%1&quot; after the preamp</source>
        <translation>nach der Vorverstärkung steht ein unerwartetes „%1“</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a frequency and a gain</source>
        <translation>„%1“ ist nicht Frequenz und Verstärkung</translation>
    </message>
    <message>
        <source>there are characters that are not UTF-8 outside a comment</source>
        <translation>außerhalb eines Kommentars stehen Zeichen, die kein UTF-8 sind</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a filter line</source>
        <translation>„%1“ ist keine Filterzeile</translation>
    </message>
</context>
<context>
    <name>Fit</name>
    <message>
        <source>Close: within 1 dB almost everywhere</source>
        <translation>Nah: fast überall innerhalb 1 dB</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>unter %1</translation>
    </message>
    <message>
        <source>in %1 stretches between %2 and %3</source>
        <translation>in %1 Abschnitten zwischen %2 und %3</translation>
    </message>
    <message>
        <source>between %1 and %2</source>
        <translation>zwischen %1 und %2</translation>
    </message>
    <message>
        <source>above %1</source>
        <translation>über %1</translation>
    </message>
    <message>
        <source>Rough: more than 1 dB off in many short stretches</source>
        <translation>Grob: in vielen kurzen Abschnitten mehr als 1 dB daneben</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>Rough: the three bands cannot follow the curve %1</source>
        <translation>Grob: die drei Bänder können der Kurve %1 nicht folgen</translation>
    </message>
    <message>
        <source>%1; and %2 more</source>
        <translation>%1; und %2 weitere</translation>
    </message>
    <message>
        <source>, level left out: %1 dB (the board has no preamp)</source>
        <translation>, Pegel weggelassen: %1 dB (das Board hat keine Vorverstärkung)</translation>
    </message>
    <message>
        <source>%1: RMS %L2 dB, at most %L3 dB off</source>
        <translation>%1: RMS %L2 dB, höchstens %L3 dB daneben</translation>
    </message>
    <message>
        <source>the file&apos;s curve is not a number at %1 Hz, so nothing can be fitted to it</source>
        <translation>die Kurve der Datei ist bei %1 Hz keine Zahl, daher lässt sich nichts an sie anpassen</translation>
    </message>
    <message>
        <source>no gains of the three bands could be fitted to the file&apos;s curve</source>
        <translation>an die Kurve der Datei ließen sich keine Verstärkungen der drei Bänder anpassen</translation>
    </message>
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
        <source>the frequency %1 Hz is not between %2 and %3 Hz</source>
        <translation>die Frequenz %1 Hz liegt nicht zwischen %2 und %3 Hz</translation>
    </message>
    <message>
        <source>the gain %1 dB is beyond +-60 dB</source>
        <translation>die Verstärkung %1 dB liegt jenseits von +-60 dB</translation>
    </message>
    <message>
        <source>the Q %1 is not between %2 and %3</source>
        <translation>die Güte Q %1 liegt nicht zwischen %2 und %3</translation>
    </message>
    <message>
        <source>%1 gives Q %2, which is not between %3 and %4</source>
        <translation>%1 ergibt Q %2, was nicht zwischen %3 und %4 liegt</translation>
    </message>
    <message>
        <source>%1 is no slope; a shelf&apos;s slope is above 0</source>
        <translation>%1 ist keine Flankensteilheit; die eines Kuhschwanzfilters ist größer als 0</translation>
    </message>
    <message>
        <source>%1 is steeper than a shelf of %2 dB can be (below S %3)</source>
        <translation>%1 ist steiler, als ein Kuhschwanzfilter von %2 dB sein kann (unter S %3)</translation>
    </message>
    <message>
        <source>%1 is no bandwidth; a bandwidth is above 0</source>
        <translation>%1 ist keine Bandbreite; eine Bandbreite ist größer als 0</translation>
    </message>
    <message>
        <source>a shelf has a Q or a slope, not a decay time</source>
        <translation>ein Kuhschwanzfilter hat eine Güte oder eine Flankensteilheit, keine Abklingzeit</translation>
    </message>
    <message>
        <source>%1 is no decay time; it is above 0</source>
        <translation>%1 ist keine Abklingzeit; sie ist größer als 0</translation>
    </message>
    <message>
        <source>the slope is given twice, in the type and as S</source>
        <translation>die Flankensteilheit ist zweimal angegeben, im Typ und als S</translation>
    </message>
    <message>
        <source>a peak has a Q or a bandwidth, not a slope</source>
        <translation>ein Glockenfilter hat eine Güte oder eine Bandbreite, keine Flankensteilheit</translation>
    </message>
    <message>
        <source>the slope of %1 dB per octave</source>
        <translation>die Flankensteilheit von %1 dB pro Oktave</translation>
    </message>
    <message>
        <source>the filter type is %1, but the fit takes only PK (or Modal), LS/LSC and HS/HSC</source>
        <translation>der Filtertyp ist %1, die Anpassung nimmt aber nur PK (oder Modal), LS/LSC und HS/HSC</translation>
    </message>
    <message>
        <source>a peak has no slope in dB per octave</source>
        <translation>ein Glockenfilter hat keine Flankensteilheit in dB pro Oktave</translation>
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
        <source>the Include: line names no file</source>
        <translation>die Include:-Zeile nennt keine Datei</translation>
    </message>
    <message>
        <source>the included file &quot;%1&quot; is not inside the folder of the file that includes it</source>
        <translation>die eingebundene Datei „%1“ liegt nicht im Ordner der Datei, die sie einbindet</translation>
    </message>
    <message>
        <source>the included file &quot;%1&quot; is reached through a link, which the fit does not follow</source>
        <translation>die eingebundene Datei „%1“ wird über einen Link erreicht, dem die Anpassung nicht folgt</translation>
    </message>
    <message>
        <source>a JSON document cannot be included</source>
        <translation>ein JSON-Dokument kann nicht eingebunden werden</translation>
    </message>
    <message>
        <source>the file holds no filter line</source>
        <translation>die Datei enthält keine Filterzeile</translation>
    </message>
    <message>
        <source>there is a second graphic curve</source>
        <translation>da ist eine zweite grafische Kurve</translation>
    </message>
    <message>
        <source>an included file is read only from a file</source>
        <translation>eine eingebundene Datei wird nur aus einer Datei gelesen</translation>
    </message>
    <message>
        <source>the includes go deeper than %1 levels</source>
        <translation>die Einbindungen gehen tiefer als %1 Ebenen</translation>
    </message>
    <message>
        <source>%1, included on line %2</source>
        <translation>%1, eingebunden in Zeile %2</translation>
    </message>
    <message>
        <source>%1, included on line %2 of %3</source>
        <translation>%1, eingebunden in Zeile %2 von %3</translation>
    </message>
    <message>
        <source>the included file &quot;%1&quot; cannot be read: %2</source>
        <translation>die eingebundene Datei „%1“ kann nicht gelesen werden: %2</translation>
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
        <source>the slope &quot;%1&quot; is not x1, x2, x3 or x4 (the band run that many times)</source>
        <translation>die Flankensteilheit „%1“ ist nicht x1, x2, x3 oder x4 (das Band so oft hintereinander)</translation>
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
        <source>the JSON&apos;s equalizer has no bands</source>
        <translation>der Equalizer des JSON hat keine Bänder</translation>
    </message>
    <message>
        <source>the right channel (the fit uses the left)</source>
        <translation>der rechte Kanal (die Anpassung verwendet den linken)</translation>
    </message>
    <message>
        <source>the Q is missing (a peak needs Q, BW Oct, BW/60 or, for a mode, T60)</source>
        <translation>die Güte Q fehlt (ein Glockenfilter braucht Q, BW Oct, BW/60 oder, für eine Raummode, T60)</translation>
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
    <message>
        <source>there is no runtime folder of this user&apos;s alone ($XDG_RUNTIME_DIR or tonvale-UID in the temporary folder)</source>
        <translation>es gibt keinen Laufzeitordner, der diesem Benutzer allein gehört ($XDG_RUNTIME_DIR oder tonvale-UID im temporären Ordner)</translation>
    </message>
    <message>
        <source>no device of 32 hex digits</source>
        <translation>kein Gerät aus 32 Hexadezimalziffern</translation>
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
    <message>
        <source>%1&apos;s start could not be kept: %2</source>
        <translation>der Start von %1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%1&apos;s last gains could not be kept: %2</source>
        <translation>die letzten Verstärkungen von %1 konnten nicht gespeichert werden: %2</translation>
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
    <name>MeasureCommands</name>
    <message>
        <source>%1: channel %2 of %3 at %4 Hz, the sweep from %5 s</source>
        <translation>%1: Kanal %2 von %3 bei %4 Hz, der Sweep ab %5 s</translation>
    </message>
    <message>
        <source>relative to the flat reference %1</source>
        <translation>relativ zur linearen Referenz %1</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Measured</source>
        <translation>Gemessen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>Measured minus sent from 50 Hz to 16 kHz: RMS %1 dB, largest %2 dB at %3 Hz</source>
        <translation>Gemessen minus gesendet von 50 Hz bis 16 kHz: RMS %1 dB, größte %2 dB bei %3 Hz</translation>
    </message>
    <message>
        <source>The signal was not written to %1: %2</source>
        <translation>Das Signal wurde nicht nach %1 geschrieben: %2</translation>
    </message>
    <message>
        <source>%1: a %2 s sweep from 20 Hz to 20 kHz at -12 dBFS between a second of silence before and after, 48 kHz, 24-bit</source>
        <translation>%1: ein Sweep von %2 s von 20 Hz bis 20 kHz bei -12 dBFS zwischen je einer Sekunde Stille davor und danach, 48 kHz, 24 Bit</translation>
    </message>
    <message>
        <source>The measured curve was not saved to %1: %2</source>
        <translation>Die gemessene Kurve wurde nicht unter %1 gespeichert: %2</translation>
    </message>
</context>
<context>
    <name>MeasureModule</name>
    <message>
        <source>the measurement&apos;s module %1 is not installed with the program</source>
        <translation>das Messmodul %1 ist nicht mit dem Programm installiert</translation>
    </message>
    <message>
        <source>the measurement&apos;s module %1 cannot be loaded: %2</source>
        <translation>das Messmodul %1 lässt sich nicht laden: %2</translation>
    </message>
    <message>
        <source>the measurement&apos;s module %1 belongs to another build of the program</source>
        <translation>das Messmodul %1 gehört zu einem anderen Build des Programms</translation>
    </message>
</context>
<context>
    <name>PortAdvice</name>
    <message>
        <source>Check that the adapter is plugged in, that you are in the dialout group (sudo adduser $USER dialout, then log out and in again), and, for a device of another name, that TONVALE_COMn names it (for example TONVALE_COM1=/dev/ttyUSB0).</source>
        <translation>Prüfen Sie, ob der Adapter eingesteckt ist, ob Sie Mitglied der Gruppe dialout sind (sudo adduser $USER dialout, dann ab- und wieder anmelden) und, bei einem Gerät anderen Namens, ob TONVALE_COMn es nennt (zum Beispiel TONVALE_COM1=/dev/ttyUSB0).</translation>
    </message>
    <message>
        <source>Check that the adapter is plugged in and that Device Manager lists it under Ports (COM &amp; LPT), with its COM number.</source>
        <translation>Prüfen Sie, ob der Adapter eingesteckt ist und ob der Geräte-Manager ihn unter Anschlüsse (COM &amp; LPT) mit seiner COM-Nummer aufführt.</translation>
    </message>
</context>
<context>
    <name>PortError</name>
    <message>
        <source>system error %1</source>
        <translation>Systemfehler %1</translation>
    </message>
    <message>
        <source>%1 is a stale lock (%2) of user %3, and it could not be removed: %4. Remove it as that user, or with: sudo rm %1</source>
        <translation>%1 ist eine verwaiste Sperre (%2) des Benutzers %3 und konnte nicht entfernt werden: %4. Entfernen Sie sie als dieser Benutzer oder mit: sudo rm %1</translation>
    </message>
    <message>
        <source>a port is open already</source>
        <translation>es ist schon ein Anschluss geöffnet</translation>
    </message>
    <message>
        <source>no port is open</source>
        <translation>kein Anschluss ist geöffnet</translation>
    </message>
    <message>
        <source>the port could not be opened</source>
        <translation>der Anschluss konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the line settings could not be read</source>
        <translation>die Leitungseinstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>the driver did not take the line settings</source>
        <translation>der Treiber hat die Leitungseinstellungen nicht übernommen</translation>
    </message>
    <message>
        <source>the write failed</source>
        <translation>das Schreiben ist gescheitert</translation>
    </message>
    <message>
        <source>the line took only part of the data</source>
        <translation>die Leitung hat nur einen Teil der Daten angenommen</translation>
    </message>
    <message>
        <source>the driver&apos;s queue did not drain</source>
        <translation>die Warteschlange des Treibers hat sich nicht geleert</translation>
    </message>
    <message>
        <source>its device vanished or hung up</source>
        <translation>sein Gerät ist verschwunden oder hat aufgelegt</translation>
    </message>
    <message>
        <source>the line took no data for one second</source>
        <translation>die Leitung hat eine Sekunde lang keine Daten angenommen</translation>
    </message>
    <message>
        <source>the line format is not one a serial port takes</source>
        <translation>dieses Leitungsformat nimmt keine serielle Schnittstelle an</translation>
    </message>
    <message>
        <source>the driver did not take all of the line settings</source>
        <translation>der Treiber hat nicht alle Leitungseinstellungen übernommen</translation>
    </message>
    <message>
        <source>not a port that this program opened</source>
        <translation>kein Anschluss, den dieses Programm geöffnet hat</translation>
    </message>
    <message>
        <source>the driver reported a negative input count</source>
        <translation>der Treiber hat eine negative Zahl empfangener Bytes gemeldet</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: %2. Serial ports need membership of the dialout group: sudo adduser $USER dialout, then log out and in again.</source>
        <translation>%1: %2. Serielle Schnittstellen erfordern die Mitgliedschaft in der Gruppe dialout: sudo adduser $USER dialout, dann ab- und wieder anmelden.</translation>
    </message>
    <message>
        <source>%1: the port could not be opened</source>
        <translation>%1: der Anschluss konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 names no device</source>
        <translation>%1 nennt kein Gerät</translation>
    </message>
    <message>
        <source>%1 cannot come back as the device it was</source>
        <translation>%1 kann nicht als das Gerät zurückkommen, das es war</translation>
    </message>
    <message>
        <source>%1 leads to no device</source>
        <translation>%1 führt zu keinem Gerät</translation>
    </message>
    <message>
        <source>%1 is now another device, not using it</source>
        <translation>%1 ist jetzt ein anderes Gerät und wird nicht verwendet</translation>
    </message>
    <message>
        <source>%1 is now another device (%2), not using it</source>
        <translation>%1 ist jetzt ein anderes Gerät (%2) und wird nicht verwendet</translation>
    </message>
    <message>
        <source>%1 is the link it was, and what it leads to now took the number of the device that went away; not using it</source>
        <translation>%1 ist derselbe Link wie zuvor, doch sein Ziel hat die Nummer des verschwundenen Geräts übernommen; wird nicht verwendet</translation>
    </message>
    <message>
        <source>%1 changed after it was identified</source>
        <translation>%1 hat sich nach der Erkennung geändert</translation>
    </message>
    <message>
        <source>%1 led elsewhere while it was opened</source>
        <translation>%1 führte beim Öffnen woandershin</translation>
    </message>
    <message>
        <source>%1: not a serial port, its line settings cannot be read: %2</source>
        <translation>%1: keine serielle Schnittstelle, ihre Leitungseinstellungen können nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: the master side of a pseudo-terminal, not a serial port</source>
        <translation>%1: die Master-Seite eines Pseudo-Terminals, keine serielle Schnittstelle</translation>
    </message>
    <message>
        <source>%1: not a terminal but a %2 device</source>
        <translation>%1: kein Terminal, sondern ein Gerät der Klasse %2</translation>
    </message>
    <message>
        <source>%1: not a character device</source>
        <translation>%1: kein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write; Tonvale does not open a port through it</source>
        <translation>%1 ist ein Link, den ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat; Tonvale öffnet keinen Anschluss über ihn</translation>
    </message>
    <message>
        <source>%1 is held by another program, which has its flock lock</source>
        <translation>%1 wird von einem anderen Programm gehalten, das seine flock-Sperre hat</translation>
    </message>
    <message>
        <source>%1 is held by another program, which put the terminal in exclusive mode</source>
        <translation>%1 wird von einem anderen Programm gehalten, das das Terminal in den Exklusivmodus versetzt hat</translation>
    </message>
    <message>
        <source>%1 is held by another program: %2</source>
        <translation>%1 wird von einem anderen Programm gehalten: %2</translation>
    </message>
    <message>
        <source>%1 is locked by process %2 (%3)</source>
        <translation>%1 ist von Prozess %2 gesperrt (%3)</translation>
    </message>
    <message>
        <source>%1 is locked (%2), and the lock file cannot be read: %3</source>
        <translation>%1 ist gesperrt (%2), und die Sperrdatei kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>%1 is a folder, not a lock file, and no lock of %2 can be made while it is there; remove it with: rmdir %1</source>
        <translation>%1 ist ein Ordner, keine Sperrdatei, und solange er da ist, kann %2 nicht gesperrt werden; entfernen Sie ihn mit: rmdir %1</translation>
    </message>
    <message>
        <source>%1 is being locked by another program (%2 holds no process ID yet); try again in a few seconds</source>
        <translation>%1 wird gerade von einem anderen Programm gesperrt (%2 enthält noch keine Prozess-ID); versuchen Sie es in einigen Sekunden erneut</translation>
    </message>
    <message>
        <source>it has held no process ID for %1 seconds</source>
        <translation>sie enthält seit %1 Sekunden keine Prozess-ID</translation>
    </message>
    <message>
        <source>its process %1 has ended</source>
        <translation>ihr Prozess %1 ist beendet</translation>
    </message>
    <message>
        <source>it names no process (%1)</source>
        <translation>sie nennt keinen Prozess (%1)</translation>
    </message>
    <message>
        <source>%1 cannot be written (%2): no lock file is made</source>
        <translation>in %1 kann nicht geschrieben werden (%2): es wird keine Sperrdatei angelegt</translation>
    </message>
    <message>
        <source>%1: the temporary lock file could not be made: %2</source>
        <translation>%1: die temporäre Sperrdatei konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>%1: the lock file kept coming back; another program may be taking it</source>
        <translation>%1: die Sperrdatei kam immer wieder; vielleicht sperrt gerade ein anderes Programm</translation>
    </message>
    <message>
        <source>its line settings could not be applied: %1</source>
        <translation>ihre Leitungseinstellungen konnten nicht angewendet werden: %1</translation>
    </message>
    <message>
        <source>%1; %2 carries nothing that tells it from the next device to get its name</source>
        <translation>%1; %2 trägt nichts, was es von dem nächsten Gerät unterscheidet, das seinen Namen bekommt</translation>
    </message>
    <message>
        <source>a terminal of user %1</source>
        <translation>ein Terminal des Benutzers %1</translation>
    </message>
</context>
<context>
    <name>PresetFile</name>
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
        <source>a peak has a Q or a bandwidth, not a slope</source>
        <translation>ein Glockenfilter hat eine Güte oder eine Bandbreite, keine Flankensteilheit</translation>
    </message>
    <message>
        <source>a peak has a Q or a bandwidth, not a decay time</source>
        <translation>ein Glockenfilter hat eine Güte oder eine Bandbreite, keine Abklingzeit</translation>
    </message>
    <message>
        <source>the Q is missing</source>
        <translation>die Güte Q fehlt</translation>
    </message>
    <message>
        <source>the frequency is missing</source>
        <translation>die Frequenz fehlt</translation>
    </message>
    <message>
        <source>the gain is missing</source>
        <translation>die Verstärkung fehlt</translation>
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
        <source>the filter type is %1, but the board has only peaking (PK) filters</source>
        <translation>der Filtertyp ist %1, das Board hat aber nur Glockenfilter (PK)</translation>
    </message>
    <message>
        <source>there is a preamp other than 0 dB, but the board has none</source>
        <translation>da ist eine Vorverstärkung ungleich 0 dB, das Board hat aber keine</translation>
    </message>
    <message>
        <source>a graphic curve is not one of the board&apos;s bands</source>
        <translation>eine grafische Kurve ist keines der Bänder des Boards</translation>
    </message>
    <message>
        <source>a preset of the board&apos;s bands includes no other file</source>
        <translation>ein Preset mit den Bändern des Boards bindet keine andere Datei ein</translation>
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
        <source>in %1, %2</source>
        <translation>in %1: %2</translation>
    </message>
    <message>
        <source>on line %1</source>
        <translation>in Zeile %1</translation>
    </message>
    <message>
        <source>on line %1 of %2</source>
        <translation>in Zeile %1 von %2</translation>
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
        <source>the file is a JSON document, not filter lines</source>
        <translation>die Datei ist ein JSON-Dokument, keine Filterzeilen</translation>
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
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 cannot be named a board: %2</source>
        <translation>%1 kann nicht als Board benannt werden: %2</translation>
    </message>
    <message>
        <source>%1 leads to no device; nothing was named</source>
        <translation>%1 führt zu keinem Gerät; nichts wurde benannt</translation>
    </message>
    <message>
        <source>, most boost %1</source>
        <translation>, größte Anhebung %1</translation>
    </message>
    <message>
        <source>the board %1 on %2 (%3) is now named %4%5</source>
        <translation>das Board %1 an %2 (%3) heißt jetzt %4%5</translation>
    </message>
    <message>
        <source>%1 is the board on %2 (%3)%4</source>
        <translation>%1 ist das Board an %2 (%3)%4</translation>
    </message>
    <message>
        <source>no board is named %1; known boards: %2</source>
        <translation>kein Board heißt %1; bekannte Boards: %2</translation>
    </message>
    <message>
        <source>%1 was not forgotten: %2</source>
        <translation>%1 wurde nicht vergessen: %2</translation>
    </message>
    <message>
        <source>%1 is forgotten</source>
        <translation>%1 ist vergessen</translation>
    </message>
    <message>
        <source>, last seen on %1</source>
        <translation>, zuletzt gesehen an %1</translation>
    </message>
    <message>
        <source>%1 (%2%3) is not plugged in; known boards: %4</source>
        <translation>%1 (%2%3) ist nicht angeschlossen; bekannte Boards: %4</translation>
    </message>
    <message>
        <source>--port and --board both name the board; name one</source>
        <translation>--port und --board nennen beide das Board; nennen Sie eines</translation>
    </message>
    <message>
        <source>--%1 needs a board&apos;s name</source>
        <translation>--%1 braucht den Namen eines Boards</translation>
    </message>
    <message>
        <source>--most-boost goes with --name-board</source>
        <translation>--most-boost gehört zu --name-board</translation>
    </message>
    <message>
        <source>--most-boost &apos;%1&apos; is not from 0.0 to 12.0 dB in tenths</source>
        <translation>--most-boost &apos;%1&apos; liegt nicht zwischen 0.0 und 12.0 dB in Zehnteln</translation>
    </message>
    <message>
        <source>--start-preset goes with --name-board</source>
        <translation>--start-preset gehört zu --name-board</translation>
    </message>
    <message>
        <source>--name-board needs --port COMn</source>
        <translation>--name-board braucht --port COMn</translation>
    </message>
    <message>
        <source>--identify needs --port COMn or --board NAME</source>
        <translation>--identify braucht --port COMn oder --board NAME</translation>
    </message>
    <message>
        <source>--apply, --identify, --name-board, --forget-board and --list-boards each run alone; name one</source>
        <translation>--apply, --identify, --name-board, --forget-board und --list-boards laufen jeweils allein; nennen Sie eines</translation>
    </message>
    <message>
        <source>--preset and --fit go with a start or --apply</source>
        <translation>--preset und --fit gehören zu einem Start oder zu --apply</translation>
    </message>
    <message>
        <source>Reaches the board named NAME wherever it is plugged in,
where --port would name its port.</source>
        <translation>Erreicht das Board namens NAME, wo immer es angeschlossen
ist, wo --port seinen Anschluss nennen würde.</translation>
    </message>
    <message>
        <source>Names the board on --port COMn NAME and exits; with
--most-boost DB its bands never go above DB.</source>
        <translation>Benennt das Board an --port COMn als NAME und endet; mit
--most-boost DB gehen seine Bänder nie über DB.</translation>
    </message>
    <message>
        <source>With --name-board: the board&apos;s most boost, 0.0 to 12.0.</source>
        <translation>Mit --name-board: die größte Anhebung des Boards, 0.0 bis 12.0.</translation>
    </message>
    <message>
        <source>With --name-board: the preset FILE that the board&apos;s
starts send; &quot;&quot; for none.</source>
        <translation>Mit --name-board: das Preset FILE, das die Starts des
Boards senden; &quot;&quot; für keines.</translation>
    </message>
    <message>
        <source>Forgets the board named NAME and exits.</source>
        <translation>Vergisst das Board namens NAME und endet.</translation>
    </message>
    <message>
        <source>Lists the named boards, one a line, tab-separated:
name, port or -, identity, present or absent.</source>
        <translation>Listet die benannten Boards, eines je Zeile, durch Tabs getrennt:
Name, Anschluss oder -, Identität, present oder absent.</translation>
    </message>
    <message>
        <source>Pulses the mute of the board on --port or --board
three times, so that you hear which it is, and exits.</source>
        <translation>Pulst die Stummschaltung des Boards an --port oder --board
dreimal, damit Sie hören, welches es ist, und endet.</translation>
    </message>
    <message>
        <source>With --apply: sends nothing unless the device is a
named board (for one rule that serves every board).</source>
        <translation>Mit --apply: sendet nichts, wenn das Gerät kein
benanntes Board ist (für eine Regel, die jedem Board dient).</translation>
    </message>
    <message>
        <source>--only-known goes with --apply</source>
        <translation>--only-known gehört zu --apply</translation>
    </message>
    <message>
        <source>no board is named %1 any more</source>
        <translation>kein Board heißt mehr %1</translation>
    </message>
    <message>
        <source>the board records in %1 cannot be read: %2</source>
        <translation>die Board-Einträge in %1 können nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>größer als 1 MiB</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>a board record in %1 was skipped: %2</source>
        <translation>ein Board-Eintrag in %1 wurde übersprungen: %2</translation>
    </message>
    <message>
        <source>not a board book of version %1</source>
        <translation>kein Board-Verzeichnis der Version %1</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>kein JSON-Objekt</translation>
    </message>
    <message>
        <source>the name %1 is there twice</source>
        <translation>der Name %1 steht zweimal darin</translation>
    </message>
    <message>
        <source>%1 has the identity of another board</source>
        <translation>%1 hat die Identität eines anderen Boards</translation>
    </message>
    <message>
        <source>%1; not writing over it</source>
        <translation>%1; wird nicht überschrieben</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>a board&apos;s name has 1 to %1 characters, not %2</source>
        <translation>der Name eines Boards hat 1 bis %1 Zeichen, nicht %2</translation>
    </message>
    <message>
        <source>a board&apos;s name has no control characters</source>
        <translation>der Name eines Boards hat keine Steuerzeichen</translation>
    </message>
    <message>
        <source>a board&apos;s name neither begins nor ends with a space</source>
        <translation>der Name eines Boards beginnt und endet nicht mit einem Leerzeichen</translation>
    </message>
    <message>
        <source>the name %1 is taken by another board (%2)</source>
        <translation>der Name %1 gehört schon einem anderen Board (%2)</translation>
    </message>
    <message>
        <source>known by %1 alone</source>
        <translation>nur an %1 erkannt</translation>
    </message>
    <message>
        <source>%1, known by %2 alone</source>
        <translation>%1, nur an %2 erkannt</translation>
    </message>
    <message>
        <source>%1 has no identity</source>
        <translation>%1 hat keine Identität</translation>
    </message>
    <message>
        <source>%1&apos;s last port is no port name</source>
        <translation>der letzte Anschluss von %1 ist kein Anschlussname</translation>
    </message>
    <message>
        <source>%1&apos;s gains are not three tenths of a dB from -120 to 120</source>
        <translation>die Verstärkungen von %1 sind nicht drei Zehntel-dB-Werte von -120 bis 120</translation>
    </message>
    <message>
        <source>%1&apos;s most boost is not from 0 to 120 tenths of a dB</source>
        <translation>die größte Anhebung von %1 liegt nicht zwischen 0 und 120 Zehntel-dB</translation>
    </message>
    <message>
        <source>%1 %2 held at %3&apos;s most boost, %4</source>
        <translation>%1 %2 auf die größte Anhebung von %3 begrenzt, %4</translation>
    </message>
    <message>
        <source>a terminal of user %1</source>
        <translation>ein Terminal des Benutzers %1</translation>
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
    <message>
        <source>the window pulsed the board&apos;s mute three times</source>
        <translation>das Fenster hat die Stummschaltung des Boards dreimal gepulst</translation>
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
    <name>TMeasureWindow</name>
    <message>
        <source>Audio files (*.wav *.flac *.aiff *.aif);;All files (*)</source>
        <translation>Audiodateien (*.wav *.flac *.aiff *.aif);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save signal...</source>
        <translation>Signal speichern...</translation>
    </message>
    <message>
        <source>Open flat reference...</source>
        <translation>Lineare Referenz öffnen...</translation>
    </message>
    <message>
        <source>Open recording...</source>
        <translation>Aufnahme öffnen...</translation>
    </message>
    <message>
        <source>Play and record</source>
        <translation>Abspielen und aufnehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Measure the board - Tonvale</source>
        <translation>Board messen - Tonvale</translation>
    </message>
    <message>
        <source>No reference: the chain&apos;s own response is measured too.</source>
        <translation>Keine Referenz: der Frequenzgang der Kette wird mitgemessen.</translation>
    </message>
    <message>
        <source>Play the signal into the board, record its output, and open the recording.</source>
        <translation>Spielen Sie das Signal in das Board, nehmen Sie seinen Ausgang auf und öffnen Sie die Aufnahme.</translation>
    </message>
    <message>
        <source>Output into the board</source>
        <translation>Ausgang ins Board</translation>
    </message>
    <message>
        <source>Input from the board</source>
        <translation>Eingang vom Board</translation>
    </message>
    <message>
        <source>Input level</source>
        <translation>Eingangspegel</translation>
    </message>
    <message>
        <source>%v dBFS</source>
        <translation>%v dBFS</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Ausgang:</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Eingang:</translation>
    </message>
    <message>
        <source>Relative to the flat reference %1</source>
        <translation>Relativ zur linearen Referenz %1</translation>
    </message>
    <message>
        <source>No audio device to play and record with: save the signal, play and record it with any recorder, then open the recordings below.</source>
        <translation>Kein Audiogerät zum Abspielen und Aufnehmen: Speichern Sie das Signal, spielen und nehmen Sie es mit einem beliebigen Rekorder auf und öffnen Sie dann die Aufnahmen unten.</translation>
    </message>
    <message>
        <source>There is no sound card support in this build: save the signal, play and record it with any recorder, then open the recordings below.</source>
        <translation>Diese Ausgabe unterstützt keine Soundkarte: Speichern Sie das Signal, spielen und nehmen Sie es mit einem beliebigen Rekorder auf und öffnen Sie dann die Aufnahmen unten.</translation>
    </message>
    <message>
        <source>Relative to the flat reference just recorded</source>
        <translation>Relativ zur eben aufgenommenen linearen Referenz</translation>
    </message>
    <message>
        <source>Playing and recording...</source>
        <translation>Abspielen und Aufnehmen...</translation>
    </message>
    <message>
        <source>Save signal</source>
        <translation>Signal speichern</translation>
    </message>
    <message>
        <source>The signal was not saved to %1: %2</source>
        <translation>Das Signal wurde nicht unter %1 gespeichert: %2</translation>
    </message>
    <message>
        <source>Open flat reference</source>
        <translation>Lineare Referenz öffnen</translation>
    </message>
    <message>
        <source>Now send the gains to measure, play the signal again, record the board&apos;s output and open the recording.</source>
        <translation>Senden Sie nun die zu messenden Verstärkungen, spielen Sie das Signal erneut, nehmen Sie den Ausgang des Boards auf und öffnen Sie die Aufnahme.</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>Aufnahme öffnen</translation>
    </message>
    <message>
        <source>Connect the output to the board&apos;s input and the board&apos;s output to the input; Play and record sends the board flat, checks the input&apos;s level with a tone, records, sends the gains and records again.</source>
        <translation>Verbinden Sie den Ausgang mit dem Eingang des Boards und den Ausgang des Boards mit dem Eingang; „Abspielen und aufnehmen“ stellt das Board linear, prüft den Eingangspegel mit einem Ton, nimmt auf, sendet die Verstärkungen und nimmt erneut auf.</translation>
    </message>
</context>
<context>
    <name>TSoundCardRun</name>
    <message>
        <source>The sound card does not take 48 kHz mono samples.</source>
        <translation>Die Soundkarte nimmt keine 48-kHz-Mono-Samples an.</translation>
    </message>
    <message>
        <source>The measurement was cancelled.</source>
        <translation>Die Messung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The input %1 cannot record.</source>
        <translation>Der Eingang %1 kann nicht aufnehmen.</translation>
    </message>
    <message>
        <source>The output %1 cannot play.</source>
        <translation>Der Ausgang %1 kann nicht abspielen.</translation>
    </message>
    <message>
        <source>Nothing came in from the input %1 for %2 s.</source>
        <translation>Vom Eingang %1 kam %2 s lang nichts an.</translation>
    </message>
    <message>
        <source>The measurement did not start: the input %1 was checked with a tone, and %2.</source>
        <translation>Die Messung hat nicht begonnen: Der Eingang %1 wurde mit einem Ton geprüft, und %2.</translation>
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
    <message>
        <source>%1; Tonvale does not read through it</source>
        <translation>%1; Tonvale liest nicht über ihn</translation>
    </message>
    <message>
        <source>%1; Tonvale does not save through it</source>
        <translation>%1; Tonvale speichert nicht über ihn</translation>
    </message>
    <message>
        <source>%1; Tonvale does not keep a runtime folder through it</source>
        <translation>%1; Tonvale legt über ihn keinen Laufzeitordner an</translation>
    </message>
    <message>
        <source>is %1, not a folder</source>
        <translation>ist %1, kein Ordner</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>has mode %1, not 0700</source>
        <translation>hat die Rechte %1, nicht 0700</translation>
    </message>
    <message>
        <source>XDG_RUNTIME_DIR is not set and %1 %2; no hand-over to this window and no window number</source>
        <translation>XDG_RUNTIME_DIR ist nicht gesetzt und %1 %2; keine Übergabe an dieses Fenster und keine Fensternummer</translation>
    </message>
    <message>
        <source>%1 is a link that another user made in a folder that everyone may write</source>
        <translation>%1 ist ein Link, den ein anderer Benutzer in einem für alle beschreibbaren Ordner angelegt hat</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <source>the settings file %1 %2; running without stored settings</source>
        <translation>die Einstellungsdatei %1 %2; es geht ohne gespeicherte Einstellungen weiter</translation>
    </message>
    <message>
        <source>the settings could not be saved to %1: %2</source>
        <translation>die Einstellungen konnten nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>is larger than 1 MiB</source>
        <translation>ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the settings were not used: no private copy could be made in %1</source>
        <translation>die Einstellungen wurden nicht verwendet: in %1 ließ sich keine private Kopie anlegen</translation>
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
    <name>tonvale::TMeasuredPanel</name>
    <message>
        <source>Save curve...</source>
        <translation>Kurve speichern...</translation>
    </message>
    <message>
        <source>Save CSV...</source>
        <translation>CSV speichern...</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>Figures of the measurement</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Measured for other gains</source>
        <translation>Für andere Verstärkungen gemessen</translation>
    </message>
    <message>
        <source>Measured for %1, not for the gains sent now: measure again to compare.</source>
        <translation>Gemessen für %1, nicht für die jetzt gesendeten Verstärkungen: zum Vergleich erneut messen.</translation>
    </message>
    <message>
        <source>Save CSV</source>
        <translation>CSV speichern</translation>
    </message>
    <message>
        <source>Save curve</source>
        <translation>Kurve speichern</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Graphic curves (*.txt)</source>
        <translation>Grafische Kurven (*.txt)</translation>
    </message>
    <message>
        <source>The measured curve was not saved to %1: %2</source>
        <translation>Die gemessene Kurve wurde nicht unter %1 gespeichert: %2</translation>
    </message>
    <message>
        <source>No measurement is shown.</source>
        <translation>Es wird keine Messung angezeigt.</translation>
    </message>
</context>
<context>
    <name>tonvale::TPortComboBox</name>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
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
    <message>
        <source>The response of the gains sent, and faded over it the board as measured for %1</source>
        <translation>Der Frequenzgang der gesendeten Verstärkungen und darüber blass die Messung des Boards für %1</translation>
    </message>
    <message>
        <source>The response of the gains sent, and over it the board as measured</source>
        <translation>Der Frequenzgang der gesendeten Verstärkungen und darüber die Messung des Boards</translation>
    </message>
    <message>
        <source>predicted</source>
        <translation>berechnet</translation>
    </message>
    <message>
        <source>measured, other gains</source>
        <translation>gemessen, andere Verstärkungen</translation>
    </message>
    <message>
        <source>measured</source>
        <translation>gemessen</translation>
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
    <message>
        <source>Name this board...</source>
        <translation>Dieses Board benennen...</translation>
    </message>
    <message>
        <source>Identify board</source>
        <translation>Board identifizieren</translation>
    </message>
    <message>
        <source>%1 leads to no device</source>
        <translation>%1 führt zu keinem Gerät</translation>
    </message>
    <message>
        <source>Name this board</source>
        <translation>Dieses Board benennen</translation>
    </message>
    <message>
        <source>Name of the board on %1:</source>
        <translation>Name des Boards an %1:</translation>
    </message>
    <message>
        <source>The board was not named: %1.</source>
        <translation>Das Board wurde nicht benannt: %1.</translation>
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
    <message>
        <source>Measure the board...</source>
        <translation>Board messen...</translation>
    </message>
    <message>
        <source>Name this board...</source>
        <translation>Dieses Board benennen...</translation>
    </message>
    <message>
        <source>Identify board</source>
        <translation>Board identifizieren</translation>
    </message>
    <message>
        <source>this board</source>
        <translation>dieses Board</translation>
    </message>
    <message>
        <source>Name this board</source>
        <translation>Dieses Board benennen</translation>
    </message>
    <message>
        <source>Name of the board on %1:</source>
        <translation>Name des Boards an %1:</translation>
    </message>
    <message>
        <source>The board was not named: %1.</source>
        <translation>Das Board wurde nicht benannt: %1.</translation>
    </message>
    <message>
        <source>this window holds another device</source>
        <translation>dieses Fenster hält ein anderes Gerät</translation>
    </message>
    <message>
        <source>The board cannot be measured: %1.</source>
        <translation>Das Board kann nicht gemessen werden: %1.</translation>
    </message>
</context>
</TS>
