// Served over http or https, the page is an app that can be installed and that works
// offline: its manifest and its service worker, files beside it in its folder. Opened from
// disk it links neither, so that nothing fails to load.
/* exported offerInstalling */

function offerInstalling() {
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // Once the page has loaded, so as not to hold up its first prompt. Where service workers are
  // turned off (some private windows), the page works as ever.
  const register = () => navigator.serviceWorker?.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else addEventListener('load', register);
}
