// The formulas of the exact steps and forms, set in MathML Core from the program's
// description of each (MathToken): numbers, names with their subscripts, operators,
// stacked fractions and parentheses, in rows where the program breaks a long working.
// Nothing is parsed: each token becomes its element.
/* global MathToken */
/* exported newFormula */

const mathNamespace = 'http://www.w3.org/1998/Math/MathML';

// A formula in the making: `token(kind, text, subscript)` for each of the program's tokens,
// then `rows()`, one `math` element a row.
function newFormula() {
  const made = (name, ...children) => {
    const node = document.createElementNS(mathNamespace, name);
    node.append(...children);
    return node;
  };
  const leaf = (name, text) => {
    const node = document.createElementNS(mathNamespace, name);
    node.textContent = text;
    return node;
  };
  const rows = [];
  // Where the next token goes: the row, or the numerator or denominator of an open fraction.
  let containers = [];
  const newRow = () => {
    const row = made('mrow');
    rows.push(row);
    containers = [row];
  };
  newRow();
  const here = () => containers[containers.length - 1];
  return {
    token(kind, text, subscript) {
      switch (kind) {
        case MathToken.Number:
          here().append(leaf('mn', text));
          break;
        case MathToken.Variable: {
          // Δy: the difference, an upright Δ set close to it, of y, in italics as any variable.
          const difference = text.startsWith('\u0394') && text.length > 1;
          const name = leaf('mi', difference ? text.slice(1) : text);
          const subscripted = subscript > 0 ? made('msub', name, leaf('mn', String(subscript))) : name;
          if (difference) {
            const delta = leaf('mo', '\u0394');
            delta.setAttribute('lspace', '0');
            delta.setAttribute('rspace', '0');
            here().append(delta);
          }
          here().append(subscripted);
          break;
        }
        case MathToken.Operator: {
          // A minus that follows no number, name, fraction or closing parenthesis is a sign,
          // set close to what it belongs to, not spaced as a subtraction.
          const before = here().lastElementChild;
          const operator = leaf('mo', text);
          const sign = before === null || (before.localName === 'mo' && before.textContent !== ')');
          if (text === '\u2212' && sign) {
            operator.setAttribute('form', 'prefix');
          }
          here().append(operator);
          break;
        }
        case MathToken.FractionBegin: {
          const numerator = made('mrow');
          const denominator = made('mrow');
          here().append(made('mfrac', numerator, denominator));
          containers.push(denominator, numerator);
          break;
        }
        // From the numerator on to the denominator, and from it back out of the fraction.
        case MathToken.FractionBar:
        case MathToken.FractionEnd:
          containers.pop();
          break;
        case MathToken.OpenParenthesis:
          here().append(leaf('mo', '('));
          break;
        case MathToken.CloseParenthesis:
          here().append(leaf('mo', ')'));
          break;
        case MathToken.RowBreak:
          newRow();
          break;
      }
    },
    // Set as displayed mathematics: a fraction's numerator and denominator in the text's
    // own size, as on a textbook's page, not shrunk as within a line of text.
    rows() {
      return rows.map((row) => {
        const math = made('math', row);
        math.setAttribute('display', 'block');
        return math;
      });
    },
  };
}
