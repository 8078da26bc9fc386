<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sv">
<context>
    <name>ConfigurationChecks</name>
    <message>
        <source>Namnet får inte vara tomt</source>
        <translation>The name must not be empty</translation>
    </message>
    <message>
        <source>Okänd källa: %s</source>
        <translation>Unknown source: %s</translation>
    </message>
    <message>
        <source>Det finns redan en källa som heter %s</source>
        <translation>There is already a source named %s</translation>
    </message>
    <message>
        <source>Namnet får inte innehålla [ eller ]</source>
        <translation>The name must not contain [ or ]</translation>
    </message>
    <message>
        <source>Välj vilken sorts källa det är</source>
        <translation>Choose what kind of source it is</translation>
    </message>
    <message>
        <source>Intervallet ska vara ett heltal från 0 till 65535 ms</source>
        <translation>The interval must be a whole number from 0 to 65535 ms</translation>
    </message>
    <message>
        <source>Med intervallet 0 hämtas värdet aldrig</source>
        <translation>With an interval of 0 the value is never fetched</translation>
    </message>
    <message>
        <source>Det finns redan en skärm som heter %s</source>
        <translation>There is already a display named %s</translation>
    </message>
    <message>
        <source>Namnet får inte innehålla / eller \</source>
        <translation>The name must not contain / or \</translation>
    </message>
    <message>
        <source>Skärmen %s har samma radfil (mellanslag och _ räknas lika)</source>
        <translation>Display %s has the same rows file (spaces and _ count as the same)</translation>
    </message>
    <message>
        <source>Välj vilken sorts skärm det är</source>
        <translation>Choose what kind of display it is</translation>
    </message>
    <message>
        <source>Bredden ska vara 64 eller 128</source>
        <translation>The width must be 64 or 128</translation>
    </message>
</context>
<context>
    <name>ConfigurationRenames</name>
    <message>
        <source>Skärm %s: grundkonfigurationen</source>
        <translation>Display %s: the base configuration</translation>
    </message>
    <message>
        <source>Skärm %s, rad %d: %s</source>
        <translation>Display %s, row %d: %s</translation>
    </message>
    <message>
        <source>Uttrycket %s: %s</source>
        <translation>Expression %s: %s</translation>
    </message>
</context>
<context>
    <name>ConfigurationTexts</name>
    <message>
        <source>Stor, Hela Vorlix</source>
        <translation>Large, whole Vorlix</translation>
    </message>
    <message>
        <source>Stor, Höger Vorlix yta</source>
        <translation>Large, right Vorlix area</translation>
    </message>
    <message>
        <source>Stor, Vänster Vorlix yta</source>
        <translation>Large, left Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Övre Vorlix yta</source>
        <translation>Small, upper Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Undre Vorlix yta </source>
        <translation>Small, lower Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Vänster övre Vorlix yta</source>
        <translation>Small, upper left Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Vänster under Vorlix yta</source>
        <translation>Small, lower left Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Höger övre Vorlix yta</source>
        <translation>Small, upper right Vorlix area</translation>
    </message>
    <message>
        <source>Liten, Höger under Vorlix yta</source>
        <translation>Small, lower right Vorlix area</translation>
    </message>
    <message>
        <source>Vänster</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Höger</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Ingen</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Röd</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grön</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Gul</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Hast.%d</source>
        <translation>Speed %d</translation>
    </message>
    <message>
        <source>Högsta</source>
        <translation>Fastest</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>Sidor</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Översikt</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Datakällor</source>
        <translation>Data sources</translation>
    </message>
    <message>
        <source>Logg</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Nyckel behövs</source>
        <translation>Key needed</translation>
    </message>
    <message>
        <source>Programmet släpper bara in den som har dess nyckel (API-token).</source>
        <translation>The program lets in only those who have its key (API token).</translation>
    </message>
    <message>
        <source>Nyckel</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Logga in</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>Språk</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Ingen bild: %1</source>
        <translation>No picture: %1</translation>
    </message>
    <message>
        <source>Meddelande</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>Rad %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>Uppkopplad</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Pausa Utskick</source>
        <translation>Pause sending</translation>
    </message>
    <message>
        <source>På skärmen</source>
        <translation>On the display</translation>
    </message>
    <message>
        <source>Senast skickat</source>
        <translation>Last sent</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Fält</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Sekunder</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Till alla skärmar</source>
        <translation>To all displays</translation>
    </message>
    <message>
        <source>Skicka</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Skickat</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Ändra rad %1</source>
        <translation>Edit row %1</translation>
    </message>
    <message>
        <source>Ta bort rad %1</source>
        <translation>Remove row %1</translation>
    </message>
    <message>
        <source>Flytta upp rad %1</source>
        <translation>Move row %1 up</translation>
    </message>
    <message>
        <source>Flytta ner rad %1</source>
        <translation>Move row %1 down</translation>
    </message>
    <message>
        <source>Visas just nu</source>
        <translation>On the display now</translation>
    </message>
    <message>
        <source>Visas just nu.</source>
        <translation>On the display now.</translation>
    </message>
    <message>
        <source>Har regel.</source>
        <translation>Has a rule.</translation>
    </message>
    <message>
        <source>Rader</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>Lägg till rad</source>
        <translation>Add row</translation>
    </message>
    <message>
        <source>Ta bort rad %1?</source>
        <translation>Remove row %1?</translation>
    </message>
    <message>
        <source>Sparat</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Skärmen finns inte</source>
        <translation>No such display</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Återansluter</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>Alla</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Fel</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Nivå</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Veckodagar</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <source>Så här visar skärmen raden</source>
        <translation>How the display shows the row</translation>
    </message>
    <message>
        <source>Ny rad</source>
        <translation>New row</translation>
    </message>
    <message>
        <source>Nytt värde</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>%1 för %2</source>
        <translation>%1 for %2</translation>
    </message>
    <message>
        <source>Ålder</source>
        <translation>Age</translation>
    </message>
</context>
<context>
    <name>DataSourceKinds</name>
    <message>
        <source>Ange vilken fil värdet läses från</source>
        <translation>Enter the file the value is read from</translation>
    </message>
    <message>
        <source>Ange adressen (URL)</source>
        <translation>Enter the address (URL)</translation>
    </message>
    <message>
        <source>Ange medlemmens namn</source>
        <translation>Enter the member&apos;s name</translation>
    </message>
    <message>
        <source>Uttrycket är ofullständigt: här saknas ett tal, en [källa], en funktion eller en (</source>
        <translation>The expression is incomplete: a number, a [source], a function or a ( is missing here</translation>
    </message>
    <message>
        <source>En ( stängs aldrig: här saknas en )</source>
        <translation>A ( is never closed: a ) is missing here</translation>
    </message>
    <message>
        <source>Efter funktionens namn ska ( och ett värde följa</source>
        <translation>The function&apos;s name must be followed by ( and a value</translation>
    </message>
    <message>
        <source>Funktionens värde ska avslutas med )</source>
        <translation>The function&apos;s value must end with )</translation>
    </message>
    <message>
        <source>Uttrycket kan inte läsas vid %s: okänd funktion, eller ett tecken eller räknesätt saknas</source>
        <translation>The expression cannot be read at %s: unknown function, or a character or operator is missing</translation>
    </message>
    <message>
        <source>Uttrycket har för många parenteser i varandra</source>
        <translation>The expression has too many parentheses inside each other</translation>
    </message>
    <message>
        <source>En text inom &quot; stängs aldrig: här saknas ett &quot;</source>
        <translation>A text in &quot; is never closed: a &quot; is missing here</translation>
    </message>
    <message>
        <source>Det går inte att räkna med en text: här ska ett tal stå</source>
        <translation>A text cannot be calculated with: a number belongs here</translation>
    </message>
    <message>
        <source>Funktionen %s ska inte ha något värde</source>
        <translation>The function %s takes no value</translation>
    </message>
    <message>
        <source>Funktionen %s ska ha %d värde</source>
        <translation>The function %s takes %d value</translation>
    </message>
    <message>
        <source>Funktionen %s ska ha %d värden, åtskilda med ;</source>
        <translation>The function %s takes %d values, separated by ;</translation>
    </message>
    <message>
        <source>Värde %d till %s ska vara ett tal</source>
        <translation>Value %d of %s must be a number</translation>
    </message>
    <message>
        <source>Värde %d till %s ska vara en text inom &quot;</source>
        <translation>Value %d of %s must be a text in &quot;</translation>
    </message>
    <message>
        <source>%s är inget tal med datorns decimaltecken</source>
        <translation>%s is not a number with this computer&apos;s decimal separator</translation>
    </message>
    <message>
        <source>Ange ett uttryck</source>
        <translation>Enter an expression</translation>
    </message>
    <message>
        <source>Ingen</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Statiskt värde</source>
        <translation>Static value</translation>
    </message>
    <message>
        <source>Fil</source>
        <translation>File</translation>
    </message>
    <message>
        <source>R/E/S/T</source>
        <translation>R/E/S/T</translation>
    </message>
    <message>
        <source>JSON källa</source>
        <translation>JSON source</translation>
    </message>
    <message>
        <source>SQL Databas</source>
        <translation>SQL database</translation>
    </message>
    <message>
        <source>Uttryck</source>
        <translation>Expression</translation>
    </message>
</context>
<context>
    <name>DatasourceTexts</name>
    <message>
        <source>Fritext</source>
        <translation>Free text</translation>
    </message>
    <message>
        <source>Numreriskt värde</source>
        <translation>Numeric value</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tid</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Hittar ej %s</source>
        <translation>%s not found</translation>
    </message>
</context>
<context>
    <name>DisplayKinds</name>
    <message>
        <source>Vorlix3 via TCP/IP</source>
        <translation>Vorlix3 over TCP/IP</translation>
    </message>
    <message>
        <source>Vorlix3 via serieport</source>
        <translation>Vorlix3 on a serial port</translation>
    </message>
    <message>
        <source>Test (bara loggen)</source>
        <translation>Test (log only)</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Vorlix Förkonfigurerad klient</source>
        <translation>Vorlix Preconfigured Client</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nej</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>PageHelp</name>
    <message>
        <source>&lt;tr&gt;&lt;td&gt;Alt+D / Alt+S&lt;/td&gt;&lt;td&gt;Datakällor / Skärmar&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Alt+P / Alt+U&lt;/td&gt;&lt;td&gt;Pausa Utskick / Uppkopplad&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;Den här hjälpen&lt;/td&gt;&lt;/tr&gt;</source>
        <translation>&lt;tr&gt;&lt;td&gt;Alt+D / Alt+S&lt;/td&gt;&lt;td&gt;Data sources / Displays&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Alt+P / Alt+C&lt;/td&gt;&lt;td&gt;Pause sending / Connected&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;This help&lt;/td&gt;&lt;/tr&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Skärmens sida&lt;/h3&gt;&lt;p&gt;Överst skärmens inställningar och tillstånd, den senast skickade raden och en spegel av det skärmen visar; mätaren visar hur många sekunder raden har kvar. Raderna visas i tur och ordning när ”Uppkopplad” är ikryssad och ”Pausa Utskick” urkryssad; den gröna markeringen visar raden på skärmen. Raden som är öppen i radredigeraren står i fetstil.&lt;/p&gt;&lt;p&gt;”+” lägger till en rad, ”Ändra” öppnar raden i radredigeraren; ”Ta bort”, ”Upp” och ”Ner” sparar genast, och Ctrl+Z ångrar.&lt;/p&gt;&lt;table cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Tab&lt;/td&gt;&lt;td&gt;Till och från radtabellen (ett steg)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Pil upp / ner&lt;/td&gt;&lt;td&gt;Välj rad&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Enter&lt;/td&gt;&lt;td&gt;Ändra raden&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Delete&lt;/td&gt;&lt;td&gt;Ta bort raden&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Upp / Ctrl+Ner&lt;/td&gt;&lt;td&gt;Flytta raden upp / ner&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Z&lt;/td&gt;&lt;td&gt;Ångra den senaste ändringen av raderna&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Enter / Esc i radredigeraren&lt;/td&gt;&lt;td&gt;Spara / Återställ&lt;/td&gt;&lt;/tr&gt;</source>
        <translation>&lt;h3&gt;The display&apos;s page&lt;/h3&gt;&lt;p&gt;At the top the display&apos;s settings and state, the row sent last and a mirror of what the display shows; the gauge shows how many seconds the row has left. The rows are shown in turn while “Connected” is ticked and “Pause sending” is not; the green mark shows the row on the display. The row open in the row editor is in bold.&lt;/p&gt;&lt;p&gt;“+” adds a row, “Edit” opens the row in the row editor; “Remove”, “Up” and “Down” save at once, and Ctrl+Z undoes.&lt;/p&gt;&lt;table cellspacing=&apos;4&apos;&gt;&lt;tr&gt;&lt;td&gt;Tab&lt;/td&gt;&lt;td&gt;Into and out of the row table (one step)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Arrow up / down&lt;/td&gt;&lt;td&gt;Choose a row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Enter&lt;/td&gt;&lt;td&gt;Edit the row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Delete&lt;/td&gt;&lt;td&gt;Remove the row&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Up / Ctrl+Down&lt;/td&gt;&lt;td&gt;Move the row up / down&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Z&lt;/td&gt;&lt;td&gt;Undo the last change to the rows&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Enter / Esc in the row editor&lt;/td&gt;&lt;td&gt;Save / Reset&lt;/td&gt;&lt;/tr&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Datakällor&lt;/h3&gt;&lt;p&gt;Listan visar de källor som får ändras under drift och deras värden. Välj en statisk datumkälla, välj ett nytt datum och tryck ”Spara ändringar”: skärmarna får det genast.&lt;/p&gt;&lt;p&gt;”Ändra källor” lägger till, ändrar och tar bort källor av alla slag; det som är fel sägs bredvid fältet, och ”Spara” använder ändringen genast.&lt;/p&gt;&lt;table cellspacing=&apos;4&apos;&gt;</source>
        <translation>&lt;h3&gt;Data sources&lt;/h3&gt;&lt;p&gt;The list shows the sources that may be changed while running, and their values. Choose a static date source, choose a new date and press “Save changes”: the displays get it at once.&lt;/p&gt;&lt;p&gt;“Edit sources” adds, changes and removes sources of every kind; what is wrong is said beside the field, and “Save” puts the change to use at once.&lt;/p&gt;&lt;table cellspacing=&apos;4&apos;&gt;</translation>
    </message>
    <message>
        <source>Hjälp</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Stäng</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>RowRuleFields</name>
    <message>
        <source>Från: ange en tid TT:MM, 00:00 till 23:59</source>
        <translation>From: enter a time HH:MM, 00:00 to 23:59</translation>
    </message>
    <message>
        <source>Till: ange en tid TT:MM, 00:00 till 24:00</source>
        <translation>To: enter a time HH:MM, 00:00 to 24:00</translation>
    </message>
    <message>
        <source>Till: samma tid som Från, då visas raden aldrig</source>
        <translation>To: the same time as From, so the row never shows</translation>
    </message>
    <message>
        <source>Från datum: ange ett datum ÅÅÅÅ-MM-DD</source>
        <translation>From date: enter a date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>Till datum: ange ett datum ÅÅÅÅ-MM-DD</source>
        <translation>To date: enter a date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>Till datum: ligger före Från datum</source>
        <translation>To date: is before From date</translation>
    </message>
    <message>
        <source>Max ålder (s): ange ett helt antal sekunder, 0 till %d</source>
        <translation>Max age (s): enter a whole number of seconds, 0 to %d</translation>
    </message>
</context>
<context>
    <name>RowRuleTexts</name>
    <message>
        <source>mån</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>tis</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>ons</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>tor</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>fre</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>lör</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>sön</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>från %s</source>
        <translation>from %s</translation>
    </message>
    <message>
        <source>till %s</source>
        <translation>until %s</translation>
    </message>
    <message>
        <source>Visas %s</source>
        <translation>Shows %s</translation>
    </message>
    <message>
        <source>Villkoret är falskt</source>
        <translation>The condition is false</translation>
    </message>
    <message>
        <source>Villkoret ger fel: %s</source>
        <translation>The condition fails: %s</translation>
    </message>
    <message>
        <source>Värdet är äldre än %d s</source>
        <translation>The value is older than %d s</translation>
    </message>
    <message>
        <source>Reserv: visas när ingen annan rad får visas</source>
        <translation>Fallback: shows when no other row may show</translation>
    </message>
    <message>
        <source>Visas nu</source>
        <translation>Shows now</translation>
    </message>
    <message>
        <source>Reglerna kunde inte läsas in. Filen skrivs inte över; rätta den och starta om programmet. </source>
        <translation>The rules could not be loaded. The file is not overwritten; correct it and restart the program. </translation>
    </message>
</context>
<context>
    <name>SourceTrial</name>
    <message>
        <source>Källan av den här typen ger inget värde</source>
        <translation>A source of this kind gives no value</translation>
    </message>
</context>
<context>
    <name>StatusMark</name>
    <message>
        <source>Ansluter</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Anslutningen misslyckades</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Uppkopplad, utskick pausat</source>
        <translation>Connected, sending paused</translation>
    </message>
    <message>
        <source>Uppkopplad, skickar rader</source>
        <translation>Connected, sending rows</translation>
    </message>
    <message>
        <source>Ej uppkopplad</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>SwedishMessages</name>
    <message>
        <source>Filen &quot;%s&quot; kan inte öppnas: %s</source>
        <translation>The file &quot;%s&quot; cannot be opened: %s</translation>
    </message>
    <message>
        <source>Filen &quot;%s&quot; kan inte skapas: %s</source>
        <translation>The file &quot;%s&quot; cannot be created: %s</translation>
    </message>
    <message>
        <source>Filen &quot;%s&quot; kan inte skrivas: %s</source>
        <translation>The file &quot;%s&quot; cannot be written: %s</translation>
    </message>
    <message>
        <source>&quot;%s&quot; har ändrats på disken sedan den lästes in; läs in den på nytt först</source>
        <translation>&quot;%s&quot; has changed on disk since it was loaded; load it again first</translation>
    </message>
    <message>
        <source>Raderna i filen &quot;%s&quot; kan inte läsas: %s</source>
        <translation>The rows in the file &quot;%s&quot; cannot be read: %s</translation>
    </message>
    <message>
        <source>Källan %s hittar inte filen %s; värdet läses när filen finns</source>
        <translation>Source %s does not find the file %s; the value is read once the file is there</translation>
    </message>
    <message>
        <source>Källan %s kan inte öppna filen %s: %s</source>
        <translation>Source %s cannot open the file %s: %s</translation>
    </message>
    <message>
        <source>Inställningen %s går inte att använda; skriv [IP-adress]:[portnummer]</source>
        <translation>The setting %s cannot be used; write [IP address]:[port number]</translation>
    </message>
    <message>
        <source>Adressen saknar port; port 3027 används</source>
        <translation>The address has no port; port 3027 is used</translation>
    </message>
    <message>
        <source>%s är ingen serieport eller portnummer</source>
        <translation>%s is not a serial port or port number</translation>
    </message>
    <message>
        <source>Skärmen %s kan inte nås med inställningen %s</source>
        <translation>Display %s cannot be reached with the setting %s</translation>
    </message>
    <message>
        <source>Förbindelsen med skärmen %s bröts: %s</source>
        <translation>The connection to display %s was lost: %s</translation>
    </message>
    <message>
        <source>%s refererar till sig själv i en cirkel</source>
        <translation>%s refers to itself in a circle</translation>
    </message>
    <message>
        <source>Uttrycket kan inte räknas ut: %s</source>
        <translation>The expression cannot be calculated: %s</translation>
    </message>
    <message>
        <source>Källan %s kan inte läsa databasen: %s</source>
        <translation>Source %s cannot read the database: %s</translation>
    </message>
    <message>
        <source>Ange anslutningen för källan %s</source>
        <translation>Enter the connection for source %s</translation>
    </message>
    <message>
        <source>Ange frågan för källan %s</source>
        <translation>Enter the query for source %s</translation>
    </message>
    <message>
        <source>Frågan för källan %s ska börja med SELECT eller WITH, inte &quot;%s&quot;</source>
        <translation>The query for source %s must start with SELECT or WITH, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>Frågan för källan %s får bara vara en enda sats</source>
        <translation>The query for source %s may only be a single statement</translation>
    </message>
    <message>
        <source>den finns inte</source>
        <translation>it does not exist</translation>
    </message>
    <message>
        <source>behörighet saknas</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>disken är full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>diskutrymmet som tilldelats är slut</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>filsystemet är skrivskyddat</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>det är en katalog</source>
        <translation>it is a directory</translation>
    </message>
    <message>
        <source>en del av sökvägen är ingen katalog</source>
        <translation>part of the path is not a directory</translation>
    </message>
    <message>
        <source>det är en symbolisk länk</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <source>fel vid läsning eller skrivning på disken</source>
        <translation>error reading or writing the disk</translation>
    </message>
    <message>
        <source>anslutningen nekades</source>
        <translation>the connection was refused</translation>
    </message>
    <message>
        <source>inget svar i tid</source>
        <translation>no answer in time</translation>
    </message>
    <message>
        <source>datorn kan inte nås</source>
        <translation>the computer cannot be reached</translation>
    </message>
    <message>
        <source>nätverket kan inte nås</source>
        <translation>the network cannot be reached</translation>
    </message>
    <message>
        <source>division med noll</source>
        <translation>division by zero</translation>
    </message>
    <message>
        <source>talet blir ogiltigt eller för stort</source>
        <translation>the number becomes invalid or too large</translation>
    </message>
    <message>
        <source>talet blir för stort</source>
        <translation>the number becomes too large</translation>
    </message>
</context>
<context>
    <name>TBrightnessWindowsDialog</name>
    <message>
        <source>TT:MM</source>
        <translation>HH:MM</translation>
    </message>
    <message>
        <source>Ljusstyrka per tid</source>
        <translation>Brightness by time</translation>
    </message>
    <message>
        <source>Under en tid som står här får skärmen denna ljusstyrka i stället för sin egen; den första som gäller vinner. Tomma tider: hela dygnet, inga dagar ikryssade: alla dagar.</source>
        <translation>During a time listed here the display gets this brightness instead of its own; the first that applies wins. Empty times: the whole day; no days ticked: every day.</translation>
    </message>
    <message>
        <source>Lägg till</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Ny tid med egen ljusstyrka</source>
        <translation>A new time with a brightness of its own</translation>
    </message>
    <message>
        <source>Spara</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Spara tiderna med skärmens regler</source>
        <translation>Save the times with the display&apos;s rules</translation>
    </message>
    <message>
        <source>Avbryt</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stäng utan att spara</source>
        <translation>Close without saving</translation>
    </message>
    <message>
        <source>Veckodagar då ljusstyrkan gäller; ingen ikryssad: alla dagar</source>
        <translation>Weekdays when the brightness applies; none ticked: every day</translation>
    </message>
    <message>
        <source>Från klockslaget, som räknas med</source>
        <translation>From this time of day, included</translation>
    </message>
    <message>
        <source>Till klockslaget, som inte räknas med; 24:00 är dygnets slut</source>
        <translation>Until this time of day, not included; 24:00 is the end of the day</translation>
    </message>
    <message>
        <source>Ljusstyrka, 0 till 100</source>
        <translation>Brightness, 0 to 100</translation>
    </message>
    <message>
        <source>Ta bort</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ta bort tiden</source>
        <translation>Remove the time</translation>
    </message>
    <message>
        <source>Från</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Ljusstyrka</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Rad %1: %2</source>
        <translation>Row %1: %2</translation>
    </message>
</context>
<context>
    <name>TDisplaysDialog</name>
    <message>
        <source>Skärmar</source>
        <translation>Displays</translation>
    </message>
    <message>
        <source>Skärmarna; välj en för att ändra den</source>
        <translation>The displays; choose one to change it</translation>
    </message>
    <message>
        <source>Skärmens namn: på knappen, och i radfilens namn</source>
        <translation>The display&apos;s name: on its button, and in its rows file&apos;s name</translation>
    </message>
    <message>
        <source>Sorts skärm och hur den är ansluten</source>
        <translation>Kind of display and how it is connected</translation>
    </message>
    <message>
        <source>Skärmens bredd i lysdioder</source>
        <translation>The display&apos;s width in LEDs</translation>
    </message>
    <message>
        <source>Skärmens ljusstyrka, 0 till 100</source>
        <translation>The display&apos;s brightness, 0 to 100</translation>
    </message>
    <message>
        <source>Namn</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Bredd</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Ljusstyrka</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Skärmens IP-adress eller värdnamn</source>
        <translation>The display&apos;s IP address or host name</translation>
    </message>
    <message>
        <source>Skärmens portnummer (vanligen 3027)</source>
        <translation>The display&apos;s port number (usually 3027)</translation>
    </message>
    <message>
        <source>Adress</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Serieporten: välj en av datorns eller skriv en enhet eller ett portnummer</source>
        <translation>The serial port: choose one of the computer&apos;s, or type a device or a port number</translation>
    </message>
    <message>
        <source>Det som skulle skickas skrivs i loggen.</source>
        <translation>What would be sent is written to the log.</translation>
    </message>
    <message>
        <source>Ta bort skärmen %1? Den kopplas ner, och dess rader sparas undan i %2.</source>
        <translation>Remove display %1? It is disconnected, and its rows are set aside in %2.</translation>
    </message>
</context>
<context>
    <name>TErrorBanner</name>
    <message>
        <source>Stäng</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dölj meddelandet</source>
        <translation>Hide the message</translation>
    </message>
</context>
<context>
    <name>TFormMultiDisplays</name>
    <message>
        <source>Vorlix Förkonfigurerad klient</source>
        <translation>Vorlix Preconfigured Client</translation>
    </message>
    <message>
        <source>&amp;Datakällor</source>
        <translation>&amp;Data sources</translation>
    </message>
    <message>
        <source>Visa de datakällor som kan ändras</source>
        <translation>Show the data sources that can be changed</translation>
    </message>
    <message>
        <source>&amp;Skärmar</source>
        <translation>Di&amp;splays</translation>
    </message>
    <message>
        <source>Lägg till, ändra och ta bort skärmar</source>
        <translation>Add, change and remove displays</translation>
    </message>
    <message>
        <source>&amp;Pausa Utskick</source>
        <translation>&amp;Pause sending</translation>
    </message>
    <message>
        <source>&amp;Uppkopplad</source>
        <translation>&amp;Connected</translation>
    </message>
    <message>
        <source>Ikryssad skickas inga rader och skärmarna behåller det de visar</source>
        <translation>When ticked no rows are sent and the displays keep what they show</translation>
    </message>
    <message>
        <source>Ikryssad är alla skärmar uppkopplade (och kopplas upp igen efter ett avbrott)</source>
        <translation>When ticked all displays are connected (and reconnected after a break)</translation>
    </message>
    <message>
        <source>%1

Här finns ingen konfiguration. Skapa en tom konfiguration i %2 och börja med den?</source>
        <translation>%1

There is no configuration here. Create an empty configuration in %2 and start with it?</translation>
    </message>
    <message>
        <source>Ändringen kunde inte sparas och används inte: %1</source>
        <translation>The change could not be saved and is not used: %1</translation>
    </message>
    <message>
        <source>Spara ändringarna av raden innan programmet stängs?</source>
        <translation>Save the changes to the row before the program closes?</translation>
    </message>
    <message>
        <source>Ändringarna kunde inte sparas: %1</source>
        <translation>The changes could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>TFrameDatasource</name>
    <message>
        <source>Förkonfigurerade ändringsbara datakällor</source>
        <translation>Preconfigured changeable data sources</translation>
    </message>
    <message>
        <source>Ändra källor</source>
        <translation>Edit sources</translation>
    </message>
    <message>
        <source>Lägg till, ändra och ta bort datakällor av alla slag</source>
        <translation>Add, change and remove data sources of every kind</translation>
    </message>
    <message>
        <source>Välj en statisk källa för att ge den ett nytt datum</source>
        <translation>Choose a static source to give it a new date</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Beskrivning</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Källatyp</source>
        <translation>Source kind</translation>
    </message>
    <message>
        <source>Datatyp</source>
        <translation>Value type</translation>
    </message>
    <message>
        <source>Värde</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Statiskt datumvärde</source>
        <translation>Static date value</translation>
    </message>
    <message>
        <source>Det nya datumet</source>
        <translation>The new date</translation>
    </message>
    <message>
        <source>Spara ändringar</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Spara datumet: skärmarna får det genast</source>
        <translation>Save the date: the displays get it at once</translation>
    </message>
    <message>
        <source>Fel: %1</source>
        <translation>Error: %1</translation>
    </message>
</context>
<context>
    <name>TFrameDisplay</name>
    <message>
        <source>Ångrat: tillägg av raden &quot;%1&quot;</source>
        <translation>Undone: adding the row &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ångrat: ändring av raden &quot;%1&quot;</source>
        <translation>Undone: changing the row &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ångrat: flytt av raden &quot;%1&quot;</source>
        <translation>Undone: moving the row &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ångrat: borttagning av raden &quot;%1&quot;</source>
        <translation>Undone: removing the row &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Den version som skärmen svarade med</source>
        <translation>The version the display answered with</translation>
    </message>
    <message>
        <source>Anslutning: portnummer eller enhet för seriell skärm, adress:port för TCP/IP-skärm</source>
        <translation>Connection: port number or device for a serial display, address:port for a TCP/IP display</translation>
    </message>
    <message>
        <source>Spara</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Spara inställningar, skärmstorlek och ljusstyrka (när utskicket är pausat och skärmen inte är uppkopplad)</source>
        <translation>Save settings, display size and brightness (while sending is paused and the display is not connected)</translation>
    </message>
    <message>
        <source>Skärmens bredd i lysdioder</source>
        <translation>The display&apos;s width in LEDs</translation>
    </message>
    <message>
        <source>Skärmens ljusstyrka, 0 till 100</source>
        <translation>The display&apos;s brightness, 0 to 100</translation>
    </message>
    <message>
        <source>Mjukvaruversion</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>Inställningar</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Skärmstorlek</source>
        <translation>Display size</translation>
    </message>
    <message>
        <source>Ljusstyrka</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Anslutning, senast skickade rad och senaste fel</source>
        <translation>Connection, last row sent and last error</translation>
    </message>
    <message>
        <source>Det skärmen visar just nu</source>
        <translation>What the display shows right now</translation>
    </message>
    <message>
        <source>Sekunder kvar av radens visningstid</source>
        <translation>Seconds left of the row&apos;s display time</translation>
    </message>
    <message>
        <source>Datakälla</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>Ikryssad när en datakälla är vald i listan: raden visar källans värde</source>
        <translation>Ticked when a data source is chosen in the list: the row shows the source&apos;s value</translation>
    </message>
    <message>
        <source>Välj en datakälla eller skriv en fast text</source>
        <translation>Choose a data source or type a fixed text</translation>
    </message>
    <message>
        <source>Fält och font på skärmen</source>
        <translation>Area and font on the display</translation>
    </message>
    <message>
        <source>Justering i fältet</source>
        <translation>Alignment in the area</translation>
    </message>
    <message>
        <source>Textens färg</source>
        <translation>The text&apos;s colour</translation>
    </message>
    <message>
        <source>Bakgrundens färg</source>
        <translation>The background&apos;s colour</translation>
    </message>
    <message>
        <source>Scrollhastighet för en text som inte får plats</source>
        <translation>Scroll speed for a text that does not fit</translation>
    </message>
    <message>
        <source>Visningstid i millisekunder, högst 60000</source>
        <translation>Display time in milliseconds, at most 60000</translation>
    </message>
    <message>
        <source>Så här visar skärmen raden, med källans aktuella värde</source>
        <translation>How the display shows the row, with the source&apos;s current value</translation>
    </message>
    <message>
        <source>Spara raden och alla filer (Enter)</source>
        <translation>Save the row and all files (Enter)</translation>
    </message>
    <message>
        <source>Återställ</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Stäng redigeraren utan att spara (Esc)</source>
        <translation>Close the editor without saving (Esc)</translation>
    </message>
    <message>
        <source>Radfilen lämnas som den är tills den går att läsa in</source>
        <translation>The rows file is left as it is until it can be loaded</translation>
    </message>
    <message>
        <source> · Senast skickat: %1 kl. %2</source>
        <translation> · Last sent: %1 at %2</translation>
    </message>
    <message>
        <source> · Fel: %1</source>
        <translation> · Error: %1</translation>
    </message>
    <message>
        <source>Raderna kunde inte läsas in. Filen skrivs inte över; rätta den och starta om programmet. %1</source>
        <translation>The rows could not be loaded. The file is not overwritten; correct it and restart the program. %1</translation>
    </message>
    <message>
        <source>Spara ändringarna av raden?</source>
        <translation>Save the changes to the row?</translation>
    </message>
    <message>
        <source>Kasta ändringarna?</source>
        <translation>Discard the changes?</translation>
    </message>
</context>
<context>
    <name>TLogView</name>
    <message>
        <source>Filtrera loggen</source>
        <translation>Filter the log</translation>
    </message>
    <message>
        <source>Visa bara de loggrader som innehåller texten</source>
        <translation>Show only the log lines that contain the text</translation>
    </message>
    <message>
        <source>Dubbelklicka på en rad för att kopiera dess meddelande</source>
        <translation>Double-click a line to copy its message</translation>
    </message>
</context>
<context>
    <name>TRecordsDialog</name>
    <message>
        <source>Ta bort</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ta bort den valda; du får frågan först</source>
        <translation>Remove the chosen one; you are asked first</translation>
    </message>
    <message>
        <source>Spara</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Spara och använd ändringen genast, utan omstart</source>
        <translation>Save and use the change at once, without a restart</translation>
    </message>
    <message>
        <source>Lägg till</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Fyll i en ny och spara den</source>
        <translation>Fill in a new one and save it</translation>
    </message>
    <message>
        <source>Ångra ändringar</source>
        <translation>Undo changes</translation>
    </message>
    <message>
        <source>Glöm det som inte sparats</source>
        <translation>Forget what has not been saved</translation>
    </message>
    <message>
        <source>Stäng</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Stäng; frågar först om det finns något som inte sparats</source>
        <translation>Close; asks first when something has not been saved</translation>
    </message>
    <message>
        <source>Spara ändringarna?</source>
        <translation>Save the changes?</translation>
    </message>
</context>
<context>
    <name>TRowEditorCheck</name>
    <message>
        <source>Text: skriv en text eller välj en datakälla</source>
        <translation>Text: type a text or choose a data source</translation>
    </message>
    <message>
        <source>Visningstid: måste vara minst 1 millisekund</source>
        <translation>Display time: must be at least 1 millisecond</translation>
    </message>
    <message>
        <source>Visningstid: ange en tid i millisekunder, 1 till %d</source>
        <translation>Display time: enter a time in milliseconds, 1 to %d</translation>
    </message>
    <message>
        <source>Visningstid: %s sparas som %d, den längsta visningstiden</source>
        <translation>Display time: %s is saved as %d, the longest display time</translation>
    </message>
</context>
<context>
    <name>TRowRuleGroup</name>
    <message>
        <source>När raden får visas; tomma fält begränsar inget</source>
        <translation>When the row may show; empty fields limit nothing</translation>
    </message>
    <message>
        <source>Visas</source>
        <translation>Shows</translation>
    </message>
    <message>
        <source>Veckodagar då raden får visas; ingen ikryssad: alla dagar</source>
        <translation>Weekdays when the row may show; none ticked: every day</translation>
    </message>
    <message>
        <source>Från klockslaget, som räknas med</source>
        <translation>From this time of day, included</translation>
    </message>
    <message>
        <source>TT:MM</source>
        <translation>HH:MM</translation>
    </message>
    <message>
        <source>Till klockslaget, som inte räknas med; 24:00 är dygnets slut, en tid före Från går över midnatt</source>
        <translation>Until this time of day, not included; 24:00 is the end of the day, a time before From goes past midnight</translation>
    </message>
    <message>
        <source>Första dagen raden får visas</source>
        <translation>The first day the row may show</translation>
    </message>
    <message>
        <source>ÅÅÅÅ-MM-DD</source>
        <translation>YYYY-MM-DD</translation>
    </message>
    <message>
        <source>Sista dagen raden får visas</source>
        <translation>The last day the row may show</translation>
    </message>
    <message>
        <source>Raden döljs när ett värde den visar är äldre än så många sekunder</source>
        <translation>The row is hidden when a value it shows is older than this many seconds</translation>
    </message>
    <message>
        <source>Reserv</source>
        <translation>Fallback</translation>
    </message>
    <message>
        <source>Visas bara när ingen annan rad får visas</source>
        <translation>Shows only when no other row may show</translation>
    </message>
    <message>
        <source>Raden visas medan uttrycket inte är 0, t.ex. [Besokare] &gt; 100</source>
        <translation>The row shows while the expression is not 0, e.g. [Visitors] &gt; 100</translation>
    </message>
    <message>
        <source>Från</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Från datum</source>
        <translation>From date</translation>
    </message>
    <message>
        <source>Till datum</source>
        <translation>To date</translation>
    </message>
    <message>
        <source>Max ålder (s)</source>
        <translation>Max age (s)</translation>
    </message>
    <message>
        <source>Villkor</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>inget värde förrän uttrycket är rätt</source>
        <translation>no value until the expression is right</translation>
    </message>
</context>
<context>
    <name>TRowTable</name>
    <message>
        <source>Lägg till en ny rad</source>
        <translation>Add a new row</translation>
    </message>
    <message>
        <source>Ändra</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Öppna raden i radredigeraren</source>
        <translation>Open the row in the row editor</translation>
    </message>
    <message>
        <source>Ta bort</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ta bort raden och spara (Ctrl+Z ångrar)</source>
        <translation>Remove the row and save (Ctrl+Z undoes)</translation>
    </message>
    <message>
        <source>Upp</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Flytta raden ett steg upp och spara</source>
        <translation>Move the row one step up and save</translation>
    </message>
    <message>
        <source>Ner</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Flytta raden ett steg ner och spara</source>
        <translation>Move the row one step down and save</translation>
    </message>
</context>
<context>
    <name>TRowTableModel</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Text/Parameterval</source>
        <translation>Text/Source</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Justering</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Färg</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Bakgrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Scroll</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Visningstid(msec)</source>
        <translation>Display time (ms)</translation>
    </message>
    <message>
        <source>Texten får inte plats i sitt fält på skärmen och rullar inte: välj ett större fält, en mindre font eller en scrollhastighet.</source>
        <translation>The text does not fit its area on the display and does not scroll: choose a larger area, a smaller font or a scroll speed.</translation>
    </message>
    <message>
        <source>Visas nu</source>
        <translation>Shows now</translation>
    </message>
    <message>
        <source>Visas nu; regel: %1</source>
        <translation>Shows now; rule: %1</translation>
    </message>
</context>
<context>
    <name>TSourcesDialog</name>
    <message>
        <source>Ändra källor</source>
        <translation>Edit sources</translation>
    </message>
    <message>
        <source>Datakällorna; välj en för att ändra den</source>
        <translation>The data sources; choose one to change it</translation>
    </message>
    <message>
        <source>Namnet som rader och uttryck använder inom [ ]</source>
        <translation>The name that rows and expressions use within [ ]</translation>
    </message>
    <message>
        <source>Fri text som visas på sidan Datakällor</source>
        <translation>Free text shown on the Data sources page</translation>
    </message>
    <message>
        <source>Varifrån värdet kommer</source>
        <translation>Where the value comes from</translation>
    </message>
    <message>
        <source>Hur uttryck läser värdet</source>
        <translation>How expressions read the value</translation>
    </message>
    <message>
        <source>Hur ofta värdet hämtas, i millisekunder (0 till 65535; 0 = aldrig)</source>
        <translation>How often the value is fetched, in milliseconds (0 to 65535; 0 = never)</translation>
    </message>
    <message>
        <source>Visas på sidan Datakällor</source>
        <translation>Shown on the Data sources page</translation>
    </message>
    <message>
        <source>Ikryssad listas källan på sidan Datakällor, där ett datum kan ändras</source>
        <translation>When ticked the source is listed on the Data sources page, where a date can be changed</translation>
    </message>
    <message>
        <source>Namn</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Beskrivning</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Källatyp</source>
        <translation>Source kind</translation>
    </message>
    <message>
        <source>Datatyp</source>
        <translation>Value type</translation>
    </message>
    <message>
        <source>Intervall (ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>Värdet; now() står för dagens datum eller tiden just nu</source>
        <translation>The value; now() stands for today&apos;s date or the time right now</translation>
    </message>
    <message>
        <source>Välj ett datum som värde</source>
        <translation>Choose a date as the value</translation>
    </message>
    <message>
        <source>Värdet blir alltid dagens datum (Datum) eller tiden just nu (Tid)</source>
        <translation>The value is always today&apos;s date (Date) or the time right now (Time)</translation>
    </message>
    <message>
        <source>Värde</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Filen som värdet läses från</source>
        <translation>The file the value is read from</translation>
    </message>
    <message>
        <source>Bläddra…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>Välj filen</source>
        <translation>Choose the file</translation>
    </message>
    <message>
        <source>Fil</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Välj fil</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Värdet sätts utifrån, genom programmets HTTP-gränssnitt.</source>
        <translation>The value is set from outside, through the program&apos;s HTTP API.</translation>
    </message>
    <message>
        <source>Adressen (http eller https) till ett JSON-objekt</source>
        <translation>The address (http or https) of a JSON object</translation>
    </message>
    <message>
        <source>Namnet på objektets medlem som är värdet</source>
        <translation>The name of the object&apos;s member that is the value</translation>
    </message>
    <message>
        <source>Testa</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Hämta värdet nu, i bakgrunden, och visa det eller felet</source>
        <translation>Fetch the value now, in the background, and show it or the error</translation>
    </message>
    <message>
        <source>Vad Testa fick</source>
        <translation>What Test got</translation>
    </message>
    <message>
        <source>Adress</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Medlem</source>
        <translation>Member</translation>
    </message>
    <message>
        <source>Ett uttryck med andra källor inom [ ], t.ex. [Antal]*2</source>
        <translation>An expression with other sources within [ ], e.g. [Count]*2</translation>
    </message>
    <message>
        <source>Uttryckets värde just nu, med källornas nuvarande värden</source>
        <translation>The expression&apos;s value right now, with the sources&apos; current values</translation>
    </message>
    <message>
        <source>Uttryck</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Resultat</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>ODBC-anslutningen, t.ex. DSN=namn i odbc.ini eller Driver=SQLite3;Database=/sökväg/fil.db; lösenordet helst i en fil med PWDFILE=sökväg</source>
        <translation>The ODBC connection, e.g. DSN=name in odbc.ini or Driver=SQLite3;Database=/path/file.db; the password preferably in a file with PWDFILE=path</translation>
    </message>
    <message>
        <source>En fråga som börjar med SELECT eller WITH; varje rad i svaret blir en rad i värdet</source>
        <translation>A query starting with SELECT or WITH; each row of the answer becomes a line of the value</translation>
    </message>
    <message>
        <source>Kör frågan nu, i bakgrunden, och visa värdet eller felet</source>
        <translation>Run the query now, in the background, and show the value or the error</translation>
    </message>
    <message>
        <source>Anslutning</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Fråga</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>inget värde förrän uttrycket är rätt</source>
        <translation>no value until the expression is right</translation>
    </message>
    <message>
        <source>Hämtar …</source>
        <translation>Fetching …</translation>
    </message>
    <message>
        <source>Källan %1 används här:
%2

Byta namn till %3 även där?</source>
        <translation>Source %1 is used here:
%2

Rename it to %3 there too?</translation>
    </message>
    <message>
        <source>Ta bort källan %1?</source>
        <translation>Remove source %1?</translation>
    </message>
    <message>
        <source>Källan %1 används fortfarande:
%2

Ta bort den ändå? Där visas då inget värde.</source>
        <translation>Source %1 is still used:
%2

Remove it anyway? No value shows there then.</translation>
    </message>
</context>
<context>
    <name>TWeekPanel</name>
    <message>
        <source>Ljusstyrka efter veckodag och klockslag, i stället för skärmens egen</source>
        <translation>Brightness by weekday and time of day, instead of the display&apos;s own</translation>
    </message>
    <message>
        <source>Ljusstyrka per tid</source>
        <translation>Brightness by time</translation>
    </message>
</context>
<context>
    <name>TWeekStripView</name>
    <message>
        <source>mån 30/12</source>
        <translation>Mon 30/12</translation>
    </message>
    <message>
        <source>rader som visas (mörkare: fler)</source>
        <translation>rows that show (darker: more)</translation>
    </message>
    <message>
        <source>beror på värden</source>
        <translation>depends on values</translation>
    </message>
    <message>
        <source>ingen rad</source>
        <translation>no row</translation>
    </message>
    <message>
        <source>nu</source>
        <translation>now</translation>
    </message>
    <message>
        <source>: ingen rad får visas, skärmen är tom</source>
        <translation>: no row may show, the display is empty</translation>
    </message>
    <message>
        <source> (beror på värden)</source>
        <translation> (depends on values)</translation>
    </message>
</context>
<context>
    <name>TrialResult</name>
    <message>
        <source>Fel: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Värde: %1</source>
        <translation>Value: %1</translation>
    </message>
</context>
<context>
    <name>UnsavedQuestion</name>
    <message>
        <source>Vorlix Förkonfigurerad klient</source>
        <translation>Vorlix Preconfigured Client</translation>
    </message>
    <message>
        <source>Ändringarna är inte sparade.</source>
        <translation>The changes are not saved.</translation>
    </message>
    <message>
        <source>Spara</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Kasta</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Avbryt</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
