#!/bin/sh
# Writes the bundled register script with one more rule: the place-identifier search "9999" (sent as
# "9999*") answers 10,000 parcels, so that the parcel list's memory and speed on a long list can be
# seen in a session:  sandbox/parcels10000.sh > /tmp/long.script && talvorn-sandbox --ini ... /tmp/long.script
# The records are those grid_bench reads (colours, remarks and runs of municipalities as there).
here=$(dirname "$0")
awk 'BEGIN { done = 0 }
/^request 645$/ && !done {
    print "# 10,000 parcels for the place identifier 9999."
    print "request 645"
    print "text 9999\\*?;.*"
    for (i = 0; i < 10000; i++) {
        svfn = 1000 + int(i / 50) * 10; key = 100000 + i
        printf "record %d;00;%d;%d;Íbúðarlóð;G;%d.5;m2;2004;%d;%s;%d;Sveit %d;%d;%s;;%s;%s-%s;%s;\n",
            svfn, i % 997, key, 100 + i % 900, 1500000 + i, (i % 3 ? "Laugavegur " : "Álfheimar "), i % 120,
            svfn, i % 13, (i % 7 == 0 ? "14" : "0"), (i % 5 ? "0" : "1"), substr(key, 1, 3), substr(key, 4),
            substr("ABCD", i % 4 + 1, 1)
    }
    print "end"
    print ""
    done = 1
}
{ print }' "$here/register.script"
