<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Aboutfm</name>
    <message>
        <source>About Datora</source>
        <translation>Über Datora</translation>
    </message>
    <message>
        <source>A small desktop calendar that shows one month at a time.</source>
        <translation>Ein kleiner Desktop-Kalender, der jeweils einen Monat zeigt.</translation>
    </message>
    <message>
        <source>Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system&apos;s locale.</source>
        <translation>Blättern Sie mit den Knöpfen monats- oder jahresweise durch den Kalender, oder wählen Sie einen Tag mit der Maus oder den Pfeiltasten. Die Titelleiste des Fensters zeigt das gewählte Datum im langen Datumsformat des Systems.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Ungültiges Argument beim Umwandeln in ein Datum</translation>
    </message>
    <message>
        <source>Grid index out of range</source>
        <translation>Tabellenindex außerhalb des gültigen Bereichs</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <source>Welcome to the Datora</source>
        <translation>Willkommen bei Datora</translation>
    </message>
    <message>
        <source>Click on  buttons to see dates for previous or next year or month.</source>
        <translation>Mit den Knöpfen durch Jahre und Monate blättern.</translation>
    </message>
    <message>
        <source>&amp;Last Year</source>
        <translation>&amp;Voriges
Jahr</translation>
    </message>
    <message>
        <source>Last &amp;Month</source>
        <translation>Voriger
&amp;Monat</translation>
    </message>
    <message>
        <source>&amp;Next Year</source>
        <translation>&amp;Nächstes
Jahr</translation>
    </message>
    <message>
        <source>Next Mont&amp;h</source>
        <translation>Nächster
M&amp;onat</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
</context>
</TS>
