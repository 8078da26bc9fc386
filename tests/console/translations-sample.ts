<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sv">
<context>
    <name>Först</name>
    <message>
        <source>Ja &amp; nej; [x] &lt;b&gt; &quot;citat&quot; &apos;a&apos; \n</source>
        <translation>Yes &amp;amp; no; [x] &lt;b&gt; &quot;quote&quot; &apos;a&apos; \n</translation>
    </message>
    <message>
        <source>Rad %1 av %2</source>
        <translation>Row %1 of %2</translation>
    </message>
    <message>
        <source>Tecken &#65;&#x42;&#x1F600;</source>
        <translation>Signs &#65;&#x42;&#x1F600;
on two lines</translation>
    </message>
    <message>
        <source>Ofärdig</source>
        <translation type="unfinished">Unfinished</translation>
    </message>
    <message>
        <source>Borta</source>
        <translation type="vanished">Gone</translation>
    </message>
    <message>
        <source>Tom</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n rader</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ofärdiga</name>
    <message>
        <source>Bara ofärdig</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sist</name>
    <message>
        <comment>en kommentar</comment>
        <source>Sista</source>
        <translation>Last</translation>
    </message>
</context>
</TS>
