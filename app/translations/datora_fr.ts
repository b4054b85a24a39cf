<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Aboutfm</name>
    <message>
        <source>About Datora</source>
        <translation>À propos de Datora</translation>
    </message>
    <message>
        <source>A small desktop calendar that shows one month at a time.</source>
        <translation>Un petit calendrier de bureau qui affiche un mois à la fois.</translation>
    </message>
    <message>
        <source>Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system&apos;s locale.</source>
        <translation>Parcourez le calendrier mois par mois ou année par année avec les boutons, ou choisissez un jour avec la souris ou les touches fléchées. Le titre de la fenêtre affiche la date choisie dans le format de date long des paramètres régionaux du système.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Argument non valide pour le codage d’une date</translation>
    </message>
    <message>
        <source>Grid index out of range</source>
        <translation>Indice de grille hors limites</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <source>Welcome to the Datora</source>
        <translation>Bienvenue dans Datora</translation>
    </message>
    <message>
        <source>Click on  buttons to see dates for previous or next year or month.</source>
        <translation>Les boutons montrent l’année ou le mois précédent ou suivant.</translation>
    </message>
    <message>
        <source>&amp;Last Year</source>
        <translation>Année
&amp;précédente</translation>
    </message>
    <message>
        <source>Last &amp;Month</source>
        <translation>Mois
pré&amp;cédent</translation>
    </message>
    <message>
        <source>&amp;Next Year</source>
        <translation>Année
&amp;suivante</translation>
    </message>
    <message>
        <source>Next Mont&amp;h</source>
        <translation>Mois
sui&amp;vant</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À p&amp;ropos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Q&amp;uitter</translation>
    </message>
</context>
</TS>
