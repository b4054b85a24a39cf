<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Aboutfm</name>
    <message>
        <source>About Datora</source>
        <translation>О программе Datora</translation>
    </message>
    <message>
        <source>A small desktop calendar that shows one month at a time.</source>
        <translation>Небольшой настольный календарь, показывающий один месяц за раз.</translation>
    </message>
    <message>
        <source>Step through the calendar by month and by year with the buttons, or pick a day with the mouse or the arrow keys. The window caption shows the chosen date in the long date format of the system&apos;s locale.</source>
        <translation>Листайте календарь по месяцам и годам кнопками или выбирайте день мышью или клавишами со стрелками. В заголовке окна показана выбранная дата в длинном формате даты системной локали.</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Закрыть</translation>
    </message>
</context>
<context>
    <name>Exception</name>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Недопустимый аргумент при кодировании даты</translation>
    </message>
    <message>
        <source>Grid index out of range</source>
        <translation>Индекс сетки вне допустимого диапазона</translation>
    </message>
</context>
<context>
    <name>MainScreen</name>
    <message>
        <source>Welcome to the Datora</source>
        <translation>Добро пожаловать!</translation>
    </message>
    <message>
        <source>Click on  buttons to see dates for previous or next year or month.</source>
        <translation>Кнопками листайте годы и месяцы.</translation>
    </message>
    <message>
        <source>&amp;Last Year</source>
        <translation>Год
&amp;назад</translation>
    </message>
    <message>
        <source>Last &amp;Month</source>
        <translation>&amp;Месяц
назад</translation>
    </message>
    <message>
        <source>&amp;Next Year</source>
        <translation>&amp;Год
вперёд</translation>
    </message>
    <message>
        <source>Next Mont&amp;h</source>
        <translation>Месяц
&amp;вперёд</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;О Datora</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
</context>
</TS>
