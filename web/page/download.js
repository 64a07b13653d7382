// web/page/download.js: text offered as a file to save (a download): nothing leaves the
// browser. The playground's modules and the results page (which loads it as it is) share it.

// How long the address of a download stays valid, for the browser to start it.
const DOWNLOAD_URL_MS = 60_000;

// Offers `text` as a download named `name`, of the media type `type`.
export function offerDownload(text, name, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_MS);
}
