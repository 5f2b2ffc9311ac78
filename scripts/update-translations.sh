#!/usr/bin/env bash
# Brings the translation catalogues up to date with the sources: every text
# of the program (app/) and of the library with the platform client it shows
# texts from (lib/, platform/vornadmin/), and the polkit actions' texts.
# New texts arrive untranslated and show in English until translated; texts
# gone from the sources are dropped. Run it after changing user-visible texts,
# then translate what is new (linguist, or any editor) and commit.
#
#   scripts/update-translations.sh
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=$(command -v lupdate || true)
[ -x /usr/lib/qt5/bin/lupdate ] && lupdate=/usr/lib/qt5/bin/lupdate
[ -n "$lupdate" ] || { echo "update-translations: lupdate (qttools5-dev-tools) is missing" >&2; exit 1; }

update() {
    local base=$1
    shift
    local ts
    for ts in translations/"$base"_*.ts; do
        "$lupdate" -silent -no-obsolete -locations none "$@" -ts "$ts"
    done
}
update vorn-admin-time app
update libvornadmintime lib platform/vornadmin

pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
GETTEXTDATADIRS=$PWD/po xgettext --its=po/its/polkit.its --package-name=vorn-admin-time \
    -o "$pot" platform/helper/org.vorn.admin.helper.policy
# A fixed date, so that an unchanged catalogue stays unchanged.
sed -i -e "s/charset=CHARSET/charset=UTF-8/" \
    -e 's/^"POT-Creation-Date: .*"$/"POT-Creation-Date: 2026-12-12 22:26+0000\\n"/' "$pot"
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-location "$po" "$pot"
done
echo "update-translations: catalogues updated; untranslated texts:"
grep -c 'type="unfinished"' translations/*.ts || true
for po in po/*.po; do
    printf '%s: ' "$po"
    msgfmt --statistics -o /dev/null "$po" 2>&1
done
