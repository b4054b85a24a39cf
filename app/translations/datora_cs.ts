<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="en">
<context>
    <name>Aboutfm</name>
    <message>
        <location filename="../AboutFormLayout.cpp" line="12"/>
        <source>About Datora</source>
        <extracomment>The About window&apos;s caption; &quot;Datora&quot; is the program&apos;s name and stays.</extracomment>
        <translation>O aplikaci Datora</translation>
    </message>
    <message>
        <location filename="../AboutFormLayout.cpp" line="30"/>
        <source>A small desktop calendar that shows one month at a time.</source>
        <extracomment>The About window&apos;s first line of text under the program&apos;s name: 390 pixels wide in an 8-point font, best on one line (two at most).</extracomment>
        <translation>Malý kalendář pro pracovní plochu, který ukazuje vždy jeden měsíc.</translation>
    </message>
    <message>
        <location filename="../AboutFormLayout.cpp" line="39"/>
        <source>Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system&apos;s locale.</source>
        <extracomment>The About window&apos;s longer text: a column 270 x 100 pixels in an 8-point font, wrapped at word boundaries (about seven lines).</extracomment>
        <translation>Tlačítky procházejte kalendář po měsících a po letech, nebo vyberte den myší či klávesami se šipkami. Titulek okna ukazuje vybrané datum v dlouhém formátu data, jaký určuje národní prostředí systému.</translation>
    </message>
    <message>
        <location filename="../AboutFormLayout.cpp" line="52"/>
        <source>E&amp;xit</source>
        <extracomment>The About window&apos;s button, 113 x 49 pixels, two lines allowed: closes the About window only; the program goes on (the desktop&apos;s word for closing a window, not for quitting). &quot;&amp;&quot; marks its accelerator letter.</extracomment>
        <translation>&amp;Zavřít</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../CommandLine.cpp" line="18"/>
        <source>Usage: datora [QT-OPTION...]
       datora --help | --version

A small month calendar for the desktop: one window shows a month at a time,
buttons step it by month and by year, and the window caption shows the selected
date in the long date format of the system&apos;s locale.

Options:
  -h, --help     print this text and exit
  -v, --version  print the version and exit

Every other argument goes to Qt, which takes its standard options, such as
-platform NAME and -display DISPLAY. The keys are listed in datora(1).
</source>
        <extracomment>The answer to datora --help, printed in a terminal: keep every line under 80 columns and the option names (-h, --help, -v, --version, -platform NAME, -display DISPLAY) and &quot;datora(1)&quot; as they are.</extracomment>
        <translation>Použití: datora [VOLBA-QT...]
         datora --help | --version

Malý měsíční kalendář pro pracovní plochu: okno ukazuje vždy jeden měsíc,
tlačítka přecházejí na předchozí nebo další měsíc či rok a titulek okna
ukazuje vybrané datum v dlouhém formátu data podle národního prostředí
systému.

Volby:
  -h, --help     vypíše tento text a skončí
  -v, --version  vypíše verzi a skončí

Všechny ostatní argumenty dostane Qt, které přijímá své obvyklé volby, například
-platform NAME a -display DISPLAY. Klávesy popisuje datora(1).
</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <location filename="../FailureTexts.cpp" line="14"/>
        <source>Invalid argument to date encode</source>
        <extracomment>Shown in an error box (caption &quot;Orlen&apos;s Datora&quot;, one OK button) when a step would leave the calendar&apos;s range: past December 9999 or before January of year 1. Say what happened as a user understands it: the date is outside the supported range, years 1 to 9999. The full stop after it is the program&apos;s (&quot;%1.&quot; below), so the translation ends without one.</extracomment>
        <translation>Datum je mimo podporovaný rozsah (roky 1 až 9999)</translation>
    </message>
    <message>
        <location filename="../FailureTexts.cpp" line="19"/>
        <source>Grid index out of range</source>
        <extracomment>Shown in an error box (caption &quot;Orlen&apos;s Datora&quot;, one OK button) when the calendar is asked for a cell it does not have, which a user should never meet. The full stop after it is the program&apos;s (&quot;%1.&quot; below), so the translation ends without one.</extracomment>
        <translation>Taková buňka v kalendáři není</translation>
    </message>
    <message>
        <location filename="../FailureTexts.cpp" line="23"/>
        <source>%1.</source>
        <extracomment>The error box&apos;s text: the message (%1) and the full stop after it, as the language writes one (&quot;%1。&quot; in Japanese and Chinese).</extracomment>
        <translation>%1.</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <location filename="../MainScreenLayout.cpp" line="25"/>
        <source>Welcome to the Datora</source>
        <extracomment>The banner across the top of the main window: one line, at most 427 pixels wide in a 25-point font, centred.</extracomment>
        <translation>Vítejte v aplikaci Datora</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="36"/>
        <source>Click on  buttons to see dates for previous or next year or month.</source>
        <extracomment>The hint left of the calendar, in a bold italic 12-point serif font: a column 85 pixels wide, wrapped at word boundaries, at most six lines; no word may be left alone on the last line. It tells what the buttons below do.</extracomment>
        <translation>Tlačítky listujete po letech a měsících.</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="62"/>
        <source>&amp;Last Year</source>
        <extracomment>A button, 70 x 40 pixels, two lines allowed: shows the same day one year earlier. &quot;&amp;&quot; marks its accelerator letter: one letter per button, none twice in this window, typed on the language&apos;s usual keyboard.</extracomment>
        <translation>&amp;Předchozí
rok</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="66"/>
        <source>Last &amp;Month</source>
        <extracomment>A button, 70 x 40 pixels, two lines allowed: shows the same day one month earlier. &quot;&amp;&quot; marks its accelerator letter, unique in this window.</extracomment>
        <translation>Předchozí
&amp;měsíc</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="70"/>
        <source>&amp;Next Year</source>
        <extracomment>A button, 70 x 40 pixels, two lines allowed: shows the same day one year later. &quot;&amp;&quot; marks its accelerator letter, unique in this window.</extracomment>
        <translation>&amp;Další
rok</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="74"/>
        <source>Next Mont&amp;h</source>
        <extracomment>A button, 70 x 40 pixels, two lines allowed: shows the same day one month later. &quot;&amp;&quot; marks its accelerator letter, unique in this window.</extracomment>
        <translation>Další
měsí&amp;c</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="78"/>
        <source>&amp;About</source>
        <extracomment>A button, 65 x 41 pixels, two lines allowed: opens the window that tells what the program is. &quot;&amp;&quot; marks its accelerator letter, unique in this window.</extracomment>
        <translation>O &amp;aplikaci</translation>
    </message>
    <message>
        <location filename="../MainScreenLayout.cpp" line="82"/>
        <source>E&amp;xit</source>
        <extracomment>A button, 65 x 33 pixels, one line: quits the program (the desktop&apos;s usual word for quitting). &quot;&amp;&quot; marks its accelerator letter, unique in this window.</extracomment>
        <translation>&amp;Ukončit</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <location filename="../WritingDirection.cpp" line="9"/>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Not shown: the direction the language is written in. Translate as &quot;RTL&quot; for a language written from right to left (Hebrew, Arabic), as &quot;LTR&quot; for every other one.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
</TS>
