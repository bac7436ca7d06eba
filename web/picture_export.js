// Keeping the picture as it is shown: a standalone SVG file, with its style inside in the
// light colours and the equation in its <title>, or a PNG image drawn from that SVG.
/* global standaloneSvgStyle, svgNamespace */
/* exported standaloneSvg, downloadSvg, downloadPng */

function standaloneSvg(svg) {
  const copy = svg.cloneNode(true);
  for (const attribute of ['id', 'class', 'role', 'tabindex', 'aria-labelledby', 'aria-describedby']) {
    copy.removeAttribute(attribute);
  }
  copy.setAttribute('xmlns', svgNamespace);
  copy.querySelector('title')?.removeAttribute('id');
  const style = document.createElementNS(svgNamespace, 'style');
  style.textContent = standaloneSvgStyle;
  copy.insertBefore(style, copy.querySelector('title')?.nextSibling ?? copy.firstChild);
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(copy)}\n`;
}

function save(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function downloadSvg(svg) {
  save('retta.svg', new Blob([standaloneSvg(svg)], { type: 'image/svg+xml' }));
}

// Twice the picture's own size, so that it stays sharp on a screen of high density or on
// paper. `failed(error)` hears when the browser will not draw it.
function downloadPng(svg, failed) {
  const [, , width, height] = svg.getAttribute('viewBox').split(' ').map(Number);
  const image = new Image();
  image.onload = () => {
    try {
      const canvas = document.createElement('canvas');
      canvas.width = Math.ceil(2 * width);
      canvas.height = Math.ceil(2 * height);
      const context = canvas.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((blob) => (blob ? save('retta.png', blob) : failed(new Error('no PNG'))), 'image/png');
    } catch (error) {
      failed(error);
    }
  };
  image.onerror = () => failed(new Error('the SVG did not load as an image'));
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(standaloneSvg(svg))}`;
}
