<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Aboutfm</name>
    <message>
        <source>About Datora</source>
        <translation>Acerca de Datora</translation>
    </message>
    <message>
        <source>A small desktop calendar that shows one month at a time.</source>
        <translation>Un pequeño calendario de escritorio que muestra un mes cada vez.</translation>
    </message>
    <message>
        <source>Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system&apos;s locale.</source>
        <translation>Recorra el calendario por meses y por años con los botones, o elija un día con el ratón o con las teclas de flecha. El título de la ventana muestra la fecha elegida en el formato de fecha largo de la configuración regional del sistema.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Cerrar</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Argumento no válido al codificar una fecha</translation>
    </message>
    <message>
        <source>Grid index out of range</source>
        <translation>Índice de cuadrícula fuera de rango</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <source>Welcome to the Datora</source>
        <translation>Bienvenido a Datora</translation>
    </message>
    <message>
        <source>Click on  buttons to see dates for previous or next year or month.</source>
        <translation>Los botones muestran el año o el mes anterior o siguiente.</translation>
    </message>
    <message>
        <source>&amp;Last Year</source>
        <translation>Año
&amp;anterior</translation>
    </message>
    <message>
        <source>Last &amp;Month</source>
        <translation>&amp;Mes
anterior</translation>
    </message>
    <message>
        <source>&amp;Next Year</source>
        <translation>Año
&amp;siguiente</translation>
    </message>
    <message>
        <source>Next Mont&amp;h</source>
        <translation>Mes
sig&amp;uiente</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>A&amp;cerca de</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Sa&amp;lir</translation>
    </message>
</context>
</TS>
