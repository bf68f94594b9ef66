#!/usr/bin/env python3
"""Writes the default letter templates (WordprocessingML packages) into resources/Schriftverkehr.

Run from anywhere: python3 tools/vorlagen/erzeugen.py [target folder]
The output is byte-for-byte reproducible (fixed zip time stamps and entry order), so the committed
files change only when this script does. Every bookmark is an empty (collapsed) bookmark at the
place where the program writes its value; edit the texts in a word processor afterwards if needed.
The sender (letterhead, sender line, signature, creditor identifier) comes from the association the
letter is written for, through bookmarks; the templates carry no association data of their own.
"""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
ZEIT = (2015, 1, 1, 0, 0, 0)

class Dokument:
    """Collects the body of one document and numbers its bookmarks."""

    def __init__(self):
        self.teile = []
        self.naechste_id = 0

    def marke(self, name):
        i = self.naechste_id
        self.naechste_id += 1
        return ('<w:bookmarkStart w:id="%d" w:name="%s"/><w:bookmarkEnd w:id="%d"/>' % (i, escape(name), i),)


def rpr(fett=False, groesse=None, kursiv=False):
    s = ""
    if fett:
        s += "<w:b/>"
    if kursiv:
        s += "<w:i/>"
    if groesse:
        s += '<w:sz w:val="%d"/><w:szCs w:val="%d"/>' % (groesse * 2, groesse * 2)
    return "<w:rPr>%s</w:rPr>" % s if s else ""


def lauf(text, fett=False, groesse=None, kursiv=False):
    return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % (rpr(fett, groesse, kursiv), escape(text))


def absatz(*stuecke, ausrichtung=None, nach=0, vor=0, fett=False, groesse=None, kursiv=False, rahmen_oben=False,
           tab=None):
    """Pieces are texts or bookmarks (tuples from Dokument.marke)."""
    ppr = ""
    if rahmen_oben:
        ppr += '<w:pBdr><w:top w:val="single" w:sz="4" w:space="1" w:color="808080"/></w:pBdr>'
    if tab:
        ppr += '<w:tabs><w:tab w:val="left" w:pos="%d"/></w:tabs>' % tab
    ppr += '<w:spacing w:before="%d" w:after="%d"/>' % (vor, nach)
    if ausrichtung:
        ppr += '<w:jc w:val="%s"/>' % ausrichtung
    # The paragraph mark's formatting is what an empty bookmark's text takes on.
    ppr += rpr(fett, groesse, kursiv)
    inhalt = ""
    for s in stuecke:
        if isinstance(s, tuple):
            inhalt += s[0]
        elif s == "\t":
            inhalt += "<w:r>%s<w:tab/></w:r>" % rpr(fett, groesse, kursiv)
        else:
            inhalt += lauf(s, fett, groesse, kursiv)
    return "<w:p><w:pPr>%s</w:pPr>%s</w:p>" % (ppr, inhalt)


def tabelle(zeilen, breiten, rahmen=False, hoehe=None):
    rand = "single" if rahmen else "nil"
    rahmen_xml = "".join('<w:%s w:val="%s" w:sz="4" w:space="0" w:color="808080"/>' % (s, rand)
                         for s in ("top", "left", "bottom", "right", "insideH", "insideV"))
    gitter = "".join('<w:gridCol w:w="%d"/>' % b for b in breiten)
    xml = ('<w:tbl><w:tblPr><w:tblW w:w="%d" w:type="dxa"/><w:tblLayout w:type="fixed"/>'
           '<w:tblBorders>%s</w:tblBorders><w:tblCellMar><w:left w:w="85" w:type="dxa"/>'
           '<w:right w:w="85" w:type="dxa"/></w:tblCellMar></w:tblPr><w:tblGrid>%s</w:tblGrid>'
           % (sum(breiten), rahmen_xml, gitter))
    for zeile in zeilen:
        xml += "<w:tr>"
        if hoehe:
            xml += '<w:trPr><w:cantSplit/><w:trHeight w:val="%d" w:hRule="exact"/></w:trPr>' % hoehe
        for breite, zelle in zip(breiten, zeile):
            if isinstance(zelle, str) and zelle.startswith("<w:p>"):
                zelle = [zelle]
            elif not isinstance(zelle, list):
                zelle = [absatz(zelle) if isinstance(zelle, str) else absatz(*zelle)]
            xml += '<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>%s</w:tc>' % (breite, "".join(zelle))
        xml += "</w:tr>"
    return xml + "</w:tbl>"


def sektion(oben=1134, unten=1134, links=1418, rechts=1134, kopf=True):
    ref = '<w:headerReference w:type="default" r:id="rIdKopf"/>' if kopf else ""
    return ('<w:sectPr>%s<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="%d" w:right="%d" w:bottom="%d" '
            'w:left="%d" w:header="567" w:footer="567" w:gutter="0"/></w:sectPr>' % (ref, oben, rechts, unten, links))


def kopfzeile(d):
    """The letterhead: the association's name, address and contact, filled by the program."""
    return ('<w:hdr xmlns:w="%s" xmlns:r="%s">' % (W_NS, R_NS)
            + absatz(d.marke("Tm_VerbandName"), ausrichtung="right", fett=True, groesse=14)
            + absatz(d.marke("Tm_VerbandAnschrift"), ausrichtung="right", groesse=9)
            + absatz(d.marke("Tm_VerbandKontakt"), ausrichtung="right", groesse=9, nach=120)
            + "</w:hdr>")


STILE = ('<w:styles xmlns:w="%s"><w:docDefaults><w:rPrDefault><w:rPr>'
         '<w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/>'
         '<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="de-DE"/></w:rPr></w:rPrDefault>'
         '<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="264" w:lineRule="auto"/></w:pPr></w:pPrDefault>'
         '</w:docDefaults><w:style w:type="paragraph" w:default="1" w:styleId="Standard"><w:name w:val="Normal"/>'
         '</w:style></w:styles>' % W_NS)


def paket(pfad, rumpf, sekt, kopf=None):
    """kopf: the header part's XML, or None for a document without a header."""
    dokument = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>%s%s</w:body></w:document>' % (W_NS, R_NS, rumpf, sekt))
    typen = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
             '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
             + ('<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>' if kopf else "")
             + '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
            '</Relationships>')
    dok_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rIdStile" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
                + ('<Relationship Id="rIdKopf" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>' if kopf else "")
                + '</Relationships>')
    teile = [("[Content_Types].xml", typen), ("_rels/.rels", rels), ("word/document.xml", dokument),
             ("word/_rels/document.xml.rels", dok_rels),
             ("word/styles.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + STILE)]
    if kopf:
        teile.append(("word/header1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' + kopf))
    with zipfile.ZipFile(pfad, "w", zipfile.ZIP_DEFLATED) as z:
        for name, inhalt in teile:
            info = zipfile.ZipInfo(name, ZEIT)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, inhalt.encode("utf-8"))


def leer(n=1):
    return absatz() * n


def anschriftblock(d, anrede="Tm_Anrede", name="Tm_Name", strasse="Tm_Strasse", ort="Tm_PLZ_Ort"):
    return (absatz(d.marke("Tm_Absender"), groesse=7, nach=120)
            + absatz(d.marke(anrede)) + absatz(d.marke(name)) + absatz(d.marke(strasse)) + absatz(d.marke(ort)))


def infoblock(d, nummer="Tm_Mitgliedsnummer", datum="Tm_Datum"):
    zeilen = leer(2)
    if nummer:
        zeilen += absatz("Mitgliedsnummer:\t", d.marke(nummer), tab=7371)
    return zeilen + absatz("Datum:\t", d.marke(datum), tab=7371, nach=360)


def gruss(d):
    return (absatz("Mit freundlichen Grüßen", vor=240, nach=720) + absatz(d.marke("Tm_VerbandGruss"))
            + absatz("Der Vorstand"))


def brief(d, betreff, anrede_marke, koerper, nummer="Tm_Mitgliedsnummer", datum="Tm_Datum"):
    return (anschriftblock(d) + infoblock(d, nummer, datum) + absatz(betreff, fett=True, nach=240)
            + absatz(d.marke(anrede_marke), ",", nach=200) + koerper + gruss(d))


def text(s, **k):
    k.setdefault("nach", 160)
    k.setdefault("ausrichtung", "both")
    return absatz(s, **k)


def anschreiben(ziel):
    d = Dokument()
    bank = tabelle([
        ("Kreditinstitut:", [absatz(d.marke("Tm_NameBank"))]),
        ("Kontonummer:", [absatz(d.marke("Tm_Kontonummer"))]),
        ("Bankleitzahl:", [absatz(d.marke("Tm_BLZ"))]),
    ], [2835, 6520])
    beitrag = tabelle([
        ("Monatlicher Beitrag:", [absatz(d.marke("Tm_Monatsbeitrag"), " €")]),
        ("Zahlungsweise:", [absatz(d.marke("Tm_Quartal"))]),
        ("Betrag je Abbuchung:", [absatz(d.marke("Tm_Monatsbeitrag1"), " €")]),
    ], [2835, 6520])
    koerper = (text("herzlich willkommen in unserem Verein! Wir freuen uns sehr, Sie als neues Mitglied begrüßen "
                    "zu dürfen, und danken Ihnen für Ihr Vertrauen.")
               + text("Ihr Mitgliedsbeitrag wird vereinbarungsgemäß per Lastschrift eingezogen:", nach=80)
               + beitrag + absatz(nach=120) + bank
               + absatz("Die erste Abbuchung erfolgt zum ", d.marke("Tm_Abbuchungsdatum"), " über ",
                        d.marke("Tm_Abbuchungsbetrag"), " € ", d.marke("TM_Bearbeitungsgebuehr"), vor=160, nach=160)
               + text("Bitte prüfen Sie Ihre Angaben und teilen Sie uns Änderungen Ihrer Anschrift oder "
                      "Bankverbindung rechtzeitig mit. Bei Fragen erreichen Sie uns jederzeit in der Geschäftsstelle."))
    rumpf = brief(d, "Willkommen als Mitglied", "TM_PersönlicheAnrede", koerper)
    paket(ziel, rumpf, sektion(), kopfzeile(d))


def einzugsermaechtigung(ziel):
    d = Dokument()
    felder = tabelle([
        ("Zahlungsempfänger:", [absatz(d.marke("Tm_VerbandAdresse"))]),
        ("Gläubiger-Identifikationsnummer:", [absatz(d.marke("Tm_GlaeubigerID"))]),
        ("Mandatsreferenz:", [absatz(d.marke("Tm_MandatsID"))]),
        ("Zahlungsart:", "Wiederkehrende Zahlung"),
        ("Kontoinhaber (Name, Vorname):", [absatz(d.marke("Tm_NameVorname"))]),
        ("Kreditinstitut:", [absatz(d.marke("Tm_NameBank"))]),
        ("IBAN:", [absatz(d.marke("Tm_IBAN"))]),
        ("Kontonummer / BLZ:", [absatz(d.marke("Tm_Kontonummer"), " / ", d.marke("Tm_BLZ"))]),
    ], [3402, 5953], rahmen=True)
    unterschrift = tabelle([
        ([absatz(d.marke("Tm_Ort"), " ", d.marke("Tm_DatumEinzugsermächtigung"), vor=480)], [absatz(vor=480)]),
        ([absatz("Ort, Datum", groesse=8, rahmen_oben=True)], [absatz("Unterschrift des Kontoinhabers", groesse=8, rahmen_oben=True)]),
    ], [4535, 4820])
    koerper = (text("anbei erhalten Sie das SEPA-Lastschriftmandat für den Einzug Ihres Mitgliedsbeitrags. Bitte "
                    "prüfen Sie die Angaben, unterschreiben Sie das Mandat und senden Sie es an uns zurück.")
               + absatz("SEPA-Lastschriftmandat", fett=True, groesse=13, vor=240, nach=120)
               + felder
               + text("Ich ermächtige den Zahlungsempfänger, Zahlungen von meinem Konto mittels Lastschrift "
                      "einzuziehen. Zugleich weise ich mein Kreditinstitut an, die vom Zahlungsempfänger auf mein "
                      "Konto gezogenen Lastschriften einzulösen.", vor=160)
               + text("Hinweis: Ich kann innerhalb von acht Wochen, beginnend mit dem Belastungsdatum, die Erstattung "
                      "des belasteten Betrages verlangen. Es gelten dabei die mit meinem Kreditinstitut vereinbarten "
                      "Bedingungen.", groesse=9)
               + text("Der Verein kündigt den Einzug spätestens fünf Kalendertage vor Fälligkeit an; die "
                      "Mandatsreferenz und die Gläubiger-Identifikationsnummer stehen auf jedem Kontoauszug.", groesse=9)
               + unterschrift)
    rumpf = (anschriftblock(d) + infoblock(d, None, "Tm_Datum")
             + absatz("SEPA-Lastschriftmandat für Ihren Mitgliedsbeitrag", fett=True, nach=240)
             + absatz(d.marke("TM_PersönlicheAnrede"), ",", nach=200) + koerper)
    paket(ziel, rumpf, sektion(), kopfzeile(d))


def infoschreiben(ziel):
    d = Dokument()
    koerper = (text("wir möchten Sie heute über Neuigkeiten aus unserem Verein informieren.")
               + text("Die Mitgliederversammlung hat die Vorhaben für das kommende Jahr beschlossen. Die Termine der "
                      "Veranstaltungen und das Protokoll der Versammlung erhalten Sie in der Geschäftsstelle und auf "
                      "unserer Internetseite.")
               + text("Wir freuen uns, wenn Sie dabei sind, und danken Ihnen für Ihre Treue zum Verein."))
    rumpf = brief(d, "Informationen für unsere Mitglieder", "TM_PersönlicheAnrede", koerper)
    paket(ziel, rumpf, sektion(), kopfzeile(d))


def kuendigung(ziel):
    d = Dokument()
    koerper = (text("wir bestätigen den Eingang Ihrer Kündigung.")
               + absatz("Ihre Mitgliedschaft endet zum ", d.marke("Tm_Austrittsdatum"), ".", nach=160)
               + text("Bis zu diesem Tag bleiben Ihre Rechte und Pflichten als Mitglied bestehen; danach ziehen wir "
                      "keine Beiträge mehr ein. Wir bedauern Ihre Entscheidung und danken Ihnen herzlich für Ihre "
                      "Mitgliedschaft und Ihre Unterstützung.")
               + text("Sie sind uns jederzeit wieder willkommen."))
    rumpf = brief(d, "Bestätigung Ihrer Kündigung", "TM_PersönlicheAnrede", koerper)
    paket(ziel, rumpf, sektion(), kopfzeile(d))


def ausweis(ziel):
    # Ten cards of 85 × 54 mm, two side by side in five rows, on a pre-printed A4 sheet: only the
    # member's data is printed, so unused cards stay blank for later.
    d = Dokument()
    zeilen = []
    for reihe in range(5):
        zeile = []
        for spalte in range(2):
            n = reihe * 2 + spalte + 1
            zeile.append([
                absatz(vor=480, groesse=8),
                absatz(d.marke("Tm_Anrede%d" % n), groesse=8),
                absatz(d.marke("Tm_Name%d" % n), fett=True, groesse=11),
                absatz(d.marke("Tm_Anschrift%d" % n), groesse=8, nach=120),
                absatz("\t", d.marke("Tm_MitgliedsNr%d" % n), tab=1701, groesse=9),
                absatz("\t", d.marke("Tm_Geburtsdatum%d" % n), tab=1701, groesse=9),
                absatz("\t", d.marke("Tm_Eintrittsdatum%d" % n), tab=1701, groesse=9),
            ])
        zeilen.append(zeile)
    rumpf = tabelle(zeilen, [4819, 4819], hoehe=3061) + absatz(groesse=2)
    paket(ziel, rumpf, sektion(oben=765, unten=0, links=1134, rechts=1134, kopf=False))


MAHNSTUFEN = {
    1: ("Zahlungserinnerung", "bei der Abbuchung Ihres Mitgliedsbeitrags hat Ihr Kreditinstitut die Lastschrift "
        "leider nicht eingelöst. Sicher handelt es sich um ein Versehen. Durch die Rücklastschrift sind uns "
        "Bankgebühren entstanden, die wir Ihnen weiterberechnen müssen."),
    2: ("2. Mahnung", "auf unsere Zahlungserinnerung haben wir bisher leider keinen Zahlungseingang feststellen "
        "können. Der folgende Betrag aus der zurückgegebenen Lastschrift ist weiterhin offen."),
    3: ("Letzte Mahnung", "trotz Erinnerung und Mahnung ist der folgende Betrag noch immer offen. Wir fordern Sie "
        "hiermit letztmalig auf, den Gesamtbetrag zu überweisen. Geht die Zahlung nicht fristgerecht ein, müssen "
        "wir die Forderung ohne weitere Ankündigung gerichtlich geltend machen."),
}


def mahnung(ziel, stufe):
    d = Dokument()
    betreff, einleitung = MAHNSTUFEN[stufe]
    posten = tabelle([
        ("Zurückgegebene Lastschrift", [absatz(d.marke("Tm_Betrag"), " €", ausrichtung="right")]),
        ("Bankgebühren und Auslagen", [absatz(d.marke("TM_Zusatzkosten"), " €", ausrichtung="right")]),
        ([absatz("Gesamtbetrag")], [absatz(d.marke("TM_GesamtBetrag"), " €", ausrichtung="right")]),
    ], [6236, 2551], rahmen=True)
    koerper = (text(einleitung) + posten
               + absatz("Bitte überweisen Sie den Gesamtbetrag bis zum ", d.marke("TM_Zahlungsdatum"),
                        " unter Angabe Ihrer Mitgliedsnummer auf unser Vereinskonto.", vor=200, nach=160)
               + text("Sollten Sie die Zahlung inzwischen geleistet haben, betrachten Sie dieses Schreiben bitte als "
                      "gegenstandslos."))
    rumpf = brief(d, betreff, "TM_PersönlicheAnrede", koerper, nummer="TM_Mitgliedsnummer", datum="TM_Datum")
    paket(ziel, rumpf, sektion(), kopfzeile(d))


def spendenquittung(ziel, mit_beitrag):
    d = Dokument()
    kasten = "\u2610 "
    titel = "Bestätigung über Geldzuwendungen/Mitgliedsbeitrag" if mit_beitrag else "Bestätigung über Geldzuwendungen"
    betrag = tabelle([
        ([absatz("Betrag der Zuwendung – in Ziffern –", groesse=8)],
         [absatz("– in Buchstaben –", groesse=8)], [absatz("Tag der Zuwendung:", groesse=8)]),
        ([absatz(d.marke("Tm_betrag"), " €", fett=True)], [absatz(d.marke("Tm_BetragWorte"), groesse=9)],
         [absatz(d.marke("Tm_Zustelldatum"))]),
    ], [2835, 3969, 2551], rahmen=True)
    klein = dict(groesse=9, nach=100, ausrichtung="both")
    rumpf = (absatz("Aussteller (Bezeichnung und Anschrift der steuerbegünstigten Einrichtung)", groesse=8)
             + absatz(d.marke("Tm_VerbandAdresse"), nach=240)
             + absatz(titel, fett=True, groesse=13, ausrichtung="center")
             + absatz("im Sinne des § 10b des Einkommensteuergesetzes an eine der in § 5 Abs. 1 Nr. 9 des "
                      "Körperschaftsteuergesetzes bezeichneten Körperschaften, Personenvereinigungen oder "
                      "Vermögensmassen", groesse=9, ausrichtung="center", nach=240)
             + absatz("Name und Anschrift des Zuwendenden:", groesse=8)
             + absatz(d.marke("Tm_Anrede")) + absatz(d.marke("Tm_Name")) + absatz(d.marke("Tm_Strasse"))
             + absatz(d.marke("Tm_PLZ_Ort"), nach=200)
             + betrag
             + absatz("Es handelt sich um den Verzicht auf Erstattung von Aufwendungen:   Ja " + kasten
                      + "  Nein \u2612", vor=160, **klein)
             + absatz(kasten + "Wir sind wegen Förderung (Angabe des begünstigten Zwecks / der begünstigten Zwecke) "
                      "........................................................ nach dem Freistellungsbescheid bzw. "
                      "nach der Anlage zum Körperschaftsteuerbescheid des Finanzamtes ....................... StNr. "
                      "................... vom ............ für den letzten Veranlagungszeitraum .......... nach § 5 "
                      "Abs. 1 Nr. 9 des Körperschaftsteuergesetzes von der Körperschaftsteuer und nach § 3 Nr. 6 des "
                      "Gewerbesteuergesetzes von der Gewerbesteuer befreit.", **klein)
             + absatz(kasten + "Die Einhaltung der satzungsmäßigen Voraussetzungen nach den §§ 51, 59, 60 und 61 AO "
                      "wurde vom Finanzamt ....................... StNr. ................... mit Bescheid vom "
                      "............ nach § 60a AO gesondert festgestellt. Wir fördern nach unserer Satzung (Angabe des "
                      "begünstigten Zwecks / der begünstigten Zwecke) ........................................", **klein)
             + absatz("Es wird bestätigt, dass die Zuwendung nur zur Förderung (Angabe des begünstigten Zwecks / der "
                      "begünstigten Zwecke) ........................................ verwendet wird.", **klein))
    if mit_beitrag:
        rumpf += (absatz("Nur für steuerbegünstigte Einrichtungen, bei denen die Mitgliedsbeiträge steuerlich nicht "
                         "abziehbar sind:", fett=True, **klein)
                  + absatz(kasten + "Es wird bestätigt, dass es sich nicht um einen Mitgliedsbeitrag handelt, dessen "
                           "Abzug nach § 10b Abs. 1 des Einkommensteuergesetzes ausgeschlossen ist.", **klein))
    rumpf += (absatz(d.marke("Tm_DatumOrt"), vor=600)
              + absatz("(Ort, Datum und Unterschrift des Zuwendungsempfängers)", groesse=8, rahmen_oben=True, nach=240)
              + absatz("Hinweis:", fett=True, groesse=8)
              + absatz("Wer vorsätzlich oder grob fahrlässig eine unrichtige Zuwendungsbestätigung erstellt oder "
                       "veranlasst, dass Zuwendungen nicht zu den in der Zuwendungsbestätigung angegebenen "
                       "steuerbegünstigten Zwecken verwendet werden, haftet für die entgangene Steuer (§ 10b Abs. 4 "
                       "EStG, § 9 Abs. 3 KStG, § 9 Nr. 5 GewStG).", groesse=8, ausrichtung="both", nach=80)
              + absatz("Diese Bestätigung wird nicht als Nachweis für die steuerliche Berücksichtigung der Zuwendung "
                       "anerkannt, wenn das Datum des Freistellungsbescheides länger als 5 Jahre bzw. das Datum der "
                       "Feststellung der Einhaltung der satzungsmäßigen Voraussetzungen nach § 60a Abs. 1 AO länger "
                       "als 3 Jahre seit Ausstellung des Bescheides zurückliegt (§ 63 Abs. 5 AO).", groesse=8,
                       ausrichtung="both"))
    paket(ziel, rumpf, sektion(oben=851, unten=851, kopf=False))


def main():
    ziel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Schriftverkehr")
    os.makedirs(ziel, exist_ok=True)
    p = lambda name: os.path.join(ziel, name)
    anschreiben(p("Anschreiben.docx"))
    einzugsermaechtigung(p("Einzugsermächtigung.docx"))
    infoschreiben(p("Infoschreiben.docx"))
    kuendigung(p("Kündigung.docx"))
    ausweis(p("Ausweis.docx"))
    for stufe in (1, 2, 3):
        mahnung(p("Mahnung_Stufe%d.docx" % stufe), stufe)
    spendenquittung(p("Spendenquittung.docx"), True)
    spendenquittung(p("Spendenquittung_Geldzuwendnung.docx"), False)


if __name__ == "__main__":
    main()
