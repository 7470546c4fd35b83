// Interior and exterior conditions by their tags alone, in list order.

interface Tagged {
  tag: string;
}

export interface TaggedSides<T extends Tagged> {
  interior: T[];
  exterior: T[];
}

export function taggedSides<T extends Tagged>(bcs: readonly T[]): TaggedSides<T> {
  return {
    interior: bcs.filter((bc) => bc.tag === 'interior'),
    exterior: bcs.filter((bc) => bc.tag === 'exterior'),
  };
}
