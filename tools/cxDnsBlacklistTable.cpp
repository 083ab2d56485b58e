/*
 * Holds a built-in table of blacklist zones and offers it in two forms. mxWellKnown turns the rows
 * into a map from zone to a list of strings, and mxDefaultZones reduces such a map to a
 * comma-separated string of the zones flagged "1". The two share only the layout of that list,
 * with the flag first, so mxDefaultZones also works on a map that was changed or built elsewhere
 * in the same layout. Neither keeps any state between calls.
 */
#include "tools/cxDnsBlacklistTable.h"

namespace {

// One row of the table. All fields have the same type, so the compiler does not notice two swapped
// values; the order in a row has to follow the order here. A new row needs no change elsewhere, as
// mxWellKnown walks the whole array.
struct sxWellKnownBlacklist
{
    const char* zone;
    // Only "1" puts the zone into the default selection. "0" and an empty flag both leave it out,
    // but they reach the map as written, so code that reads the map can still tell them apart.
    const char* flag;
    const char* name;
    // Written without a scheme and handed on unchanged, so whoever opens it as a link has to add
    // one.
    const char* website;
    const char* page; // more specific page of the website, or nullptr
};

// In the order the lists were added; the map sorts them by zone.
const sxWellKnownBlacklist kWellKnownBlacklists[] = {
    {"dnsbl.sorbs.net", "1", "SORBS AGGREGATE", "www.sorbs.net", nullptr},
    {"http.dnsbl.sorbs.net", "", "SORBS HTTP", "www.sorbs.net", nullptr},
    {"socks.dnsbl.sorbs.net", "", "SORBS SOCKS", "www.sorbs.net", nullptr},
    {"misc.dnsbl.sorbs.net", "", "SORBS MISC", "www.sorbs.net", nullptr},
    {"smtp.dnsbl.sorbs.net", "", "SORBS SMTP", "www.sorbs.net", nullptr},
    {"web.dnsbl.sorbs.net", "1", "SORBS WEB", "www.sorbs.net", nullptr},
    {"new.spam.dnsbl.sorbs.net", "", "SORBS NEW", "www.sorbs.net", nullptr},
    {"recent.spam.dnsbl.sorbs.net", "", "SORBS RECENT", "www.sorbs.net", nullptr},
    {"old.spam.dnsbl.sorbs.net", "", "SORBS OLD-SPAM", "www.sorbs.net", nullptr},
    {"spam.dnsbl.sorbs.net", "1", "SORBS SPAM", "www.sorbs.net", nullptr},
    {"escalations.dnsbl.sorbs.net", "", "SORBS ESCALATIONS", "www.sorbs.net", nullptr},
    {"block.dnsbl.sorbs.net", "", "SORBS BLOCK", "www.sorbs.net", nullptr},
    {"zombie.dnsbl.sorbs.net", "", "SORBS ZOMBIE", "www.sorbs.net", nullptr},
    {"dul.dnsbl.sorbs.net", "", "SORBS DYNAMIC-IP", "www.sorbs.net", nullptr},
    {"rhsbl.sorbs.net", "", "SORBS RHSBL", "www.sorbs.net", nullptr},
    {"badconf.rhsbl.sorbs.net", "", "SORBS BADCONF", "www.sorbs.net", nullptr},
    {"nomail.rhsbl.sorbs.net", "", "SORBS NO MAIL", "www.sorbs.net", nullptr},
    {"safe.dnsbl.sorbs.net", "", "SORBS AGGREGATE SAFE", "www.sorbs.net", nullptr},
    {"problems.dnsbl.sorbs.net", "", "SORBS AGGREGATE PROBLEMS", "www.sorbs.net", nullptr},
    {"relays.dnsbl.sorbs.net", "", "SORBS AGGREGATE RELAYS", "www.sorbs.net", nullptr},
    {"proxies.dnsbl.sorbs.net", "", "SORBS AGGREGATE proxies", "www.sorbs.net", nullptr},
    {"aspews.ext.sorbs.net", "1", "ASPEWS", "www.aspews.org", "www.aspews.org/index.html"},
    {"l1.apews.org", "1", "APEWS L1", "www.apews.org", nullptr},
    {"l2.apews.org", "1", "APEWS L2", "www.apews.org", nullptr},
    {"dnsbl.ahbl.org", "1", "AHBL", "www.ahbl.org", nullptr},
    {"b.barracudacentral.org", "1", "BARRACUDA REPUTATION", "www.barracudacentral.org", nullptr},
    {"ips.backscatterer.org", "1", "BACKSCATTERER", "www.backscatterer.org", nullptr},
    {"bl.blocklist.de", "1", "BL.BLOCKLIST.DE", "www.blocklist.de", nullptr},
    {"bsb.empty.us", "1", "BSB", "bsb.empty.us", nullptr},
    {"dnsbl.burnt-tech.com", "1", "BURNT-TECH", "www.burnt-tech.com", nullptr},
    {"cbl.anti-spam.org.cn", "", "CHINA ANTISPAM ALLIANCE [CBL]", "www.anti-spam.org.cn", nullptr},
    {"cblplus.anti-spam.org.cn", "1", "CHINA ANTISPAM ALLIANCE [CBL+]", "www.anti-spam.org.cn", nullptr},
    {"cdl.anti-spam.org.cn", "", "CHINA ANTISPAM ALLIANCE [CDL]", "www.anti-spam.org.cn", nullptr},
    {"cblless.anti-spam.org.cn", "", "CHINA ANTISPAM ALLIANCE [CBL-]", "www.anti-spam.org.cn", nullptr},
    {"cbl.abuseat.org", "1", "CBL", "cbl.abuseat.org", nullptr},
    {"rbl.efnetrbl.org", "1", "EFNET RBL", "rbl.efnetrbl.org", nullptr},
    {"spamrbl.imp.ch", "1", "ImproWare IP-SPAMlist", "antispam.imp.ch", nullptr},
    {"wormrbl.imp.ch", "1", "ImproWare IP-Wormlist", "antispam.imp.ch", nullptr},
    {"dnsrbl.swinog.ch", "1", "ImproWare Swinog DNSRBL", "antispam.imp.ch", nullptr},
    {"uribl.swinog.ch", "0", "ImproWare Swinog URIBL", "antispam.imp.ch", nullptr},
    {"dnsbl.inps.de", "1", "DNSBL.INPS.DE", "dnsbl.inps.de", nullptr},
    {"rbl.interserver.net", "1", "INTERSERVER", "rbl.interserver.net", nullptr},
    {"zen.spamhaus.org", "1", "SPAMHAUS ZEN/AGGREGATE", "www.spamhaus.org", nullptr},
    {"dbl.spamhaus.org", "1", "SPAMHAUS Domain Block List", "www.spamhaus.org", nullptr},
    {"bl.spamcop.net", "1", "SPAMCOP", "www.spamcop.net", nullptr},
    {"dnsbl.jippg.org", "1", "JIPPG", "dnsbl.jippg.org", nullptr},
    {"ubl.unsubscore.com", "1", "LASHBACK", "www.lashback.com", nullptr},
    {"bl.mailspike.net", "1", "MAILSPIKE-BL", "mailspike.net", nullptr},
    {"z.mailspike.net", "0", "MAILSPIKE-Z", "mailspike.net", nullptr},
    {"rep.mailspike.net", "0", "MAILSPIKE-REP", "mailspike.net", nullptr},
    {"ix.dnsbl.manitu.net", "1", "NiX Spam", "www.dnsbl.manitu.net", nullptr},
    {"psbl.surriel.com", "1", "PSBL", "psbl.org", nullptr},
    {"dyna.spamrats.com", "1", "RATS DYNA", "www.spamrats.com", nullptr},
    {"spam.spamrats.com", "1", "RATS SPAM", "www.spamrats.com", nullptr},
    {"noptr.spamrats.com", "1", "RATS NO PTR", "www.spamrats.com", nullptr},
    {"dnsbl.spamhawk.com", "1", "SpamHawk", "www.spamhawk.com", nullptr},
    {"backscatter.spameatingmonkey.net", "1", "SEM-BACKSCATTER", "spameatingmonkey.com", nullptr},
    {"bl.spameatingmonkey.net", "1", "SEM-BLACK", "spameatingmonkey.com", nullptr},
    {"bl.spamcannibal.org", "1", "SpamCannibal", "www.spamcannibal.org", nullptr},
    {"truncate.gbudb.net", "1", "TRUNCATE", "www.gbudb.com", nullptr},
    {"dnsbl-1.uceprotect.net", "1", "UCEPROTECT L1", "www.uceprotect.net", nullptr},
    {"dnsbl-2.uceprotect.net", "1", "UCEPROTECT L2", "www.uceprotect.net", nullptr},
    {"dnsbl-3.uceprotect.net", "1", "UCEPROTECT L3", "www.uceprotect.net", nullptr},
    {"db.wpbl.info", "1", "WPBL", "www.wpbl.info", nullptr},
    {"bl.shlink.org", "1", "SHLINK BL", "shlink.org", nullptr},
    {"dyn.shlink.org", "1", "SHLINK DYN", "shlink.org", nullptr},
    {"dmm.shlink.org", "1", "SHLINK DMM", "shlink.org", nullptr},
    {"dnsbl.zapbl.net", "1", "ZapBL IP", "zapbl.net", nullptr},
    {"rhsbl.zapbl.net", "1", "ZapBL Domain", "zapbl.net", nullptr},
};

} // namespace

// Builds a new map on every call and returns it by value, so a caller may change its copy without
// touching the table. The map orders zones by character code, not by meaning: a zone starting with
// "dnsbl-1." comes before one starting with "dnsbl.", because "-" sorts before ".".
QMultiMap<QString, QStringList> cxDnsBlacklistTable::mxWellKnown()
{
    QMultiMap<QString, QStringList> table;
    for (const sxWellKnownBlacklist& list : kWellKnownBlacklists) {
        // The positions are fixed: 0 is the flag, 1 the name, 2 the website. mxDefaultZones relies
        // on position 0.
        QStringList value{list.flag, list.name, list.website};
        // The list has four entries with a page and three without, so a reader must check the size
        // or use value(3), which gives an empty string when there is none.
        if (list.page)
            value.append(list.page);
        // A multimap insert does not replace: a zone that stood in two rows would be in the map
        // twice.
        table.insert(list.zone, value);
    }
    return table;
}

// The result follows the order of the map, not that of the rows. With "b.example" and "a.example"
// flagged "1" and "c.example" flagged "0" it is "a.example,b.example".
QString cxDnsBlacklistTable::mxDefaultZones(const QMultiMap<QString, QStringList>& pxTable)
{
    QStringList zones;
    // value(0) gives an empty string for an empty list, so an entry without a flag is passed over
    // instead of failing. A key that is in the map twice with the flag "1" is also named twice.
    for (auto it = pxTable.cbegin(); it != pxTable.cend(); ++it)
        if (it.value().value(0) == "1")
            zones.append(it.key());
    // No space follows the comma, and there is none at the end; if no zone is flagged, the string
    // is empty.
    return zones.join(',');
}
