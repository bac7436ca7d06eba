// Copying a text for the user: the clipboard's own call where the page may use it, the old
// way where it is closed to pages (plain http from another machine, an old browser).
/* exported copyText */

// Copies `text`, then calls `copied()`, or `refused()` when neither way worked.
function copyText(text, copied, refused) {
  const byHand = () => {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    const done = document.execCommand('copy');
    area.remove();
    if (done) copied();
    else refused();
  };
  if (navigator.clipboard?.writeText) navigator.clipboard.writeText(text).then(copied, byHand);
  else byHand();
}
